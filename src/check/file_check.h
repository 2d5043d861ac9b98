// The check of one file, in one pass: every line is judged as it comes,
// every hour of the file's station is marked on a line of hours, and the
// findings are counted, the first of each kind kept. Memory does not grow
// with the file: the line of hours has a place for every hour from 1950
// to 2050, and each list keeps its first entries only (unless every entry
// is asked for).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/field_judgement.h"
#include "check/rules_adapter.h"
#include "core/calendar.h"

namespace talven::check {

inline constexpr int listedEntries = 10;

template <typename Entry>
struct FindingList {
  std::vector<Entry> kept;  // the first entries, or all of them
  std::int64_t count = 0;   // every entry found

  void add(const Entry& entry, bool keepAll) {
    ++count;
    if (keepAll || kept.size() < static_cast<std::size_t>(listedEntries)) keep(entry);
  }
  // Out of line, so that counting an entry that is not kept stays cheap.
  [[gnu::noinline]] void keep(const Entry& entry) { kept.push_back(entry); }
};

struct LineFailure {
  int line = 0;
  RuleFailure failure;
};

// A record at an hour already read, or earlier than the record before it.
struct HourFinding {
  int line = 0;
  int hourIndex = 0;
  int previousLine = 0;  // out of order: the record before it
  int previousHourIndex = 0;
};

// Consecutive lines of a station other than the file's.
struct StationRun {
  int firstLine = 0;
  int lastLine = 0;
  std::int32_t station = 0;
};

struct DateFinding {
  int line = 0;
  std::int32_t year = 0, month = 0, day = 0, hour = 0;
};

// A stretch of hours with no record, in true hours.
struct Gap {
  int first = 0;
  int last = 0;
};

// The combinations of fields a model run needs together: the stability
// inputs, and those with the wind direction.
inline constexpr std::uint8_t stabilityFields = windSpeedValid | ceilingValid | cloudCoverValid;
inline constexpr std::uint8_t jointFields = stabilityFields | windDirectionValid;

// One calendar quarter (or month): its hours and the hours valid for each
// field and for the combinations.
struct PeriodCounts {
  int start = 0;  // first true hour
  int hours = 0;
  int windDirection = 0, windSpeed = 0, temperature = 0, ceiling = 0, cloudCover = 0;
  int stability = 0, joint = 0;
};

// An hour's flags on the line of hours: the field bits of field_judgement.h
// and this one for an hour that has a record.
inline constexpr std::uint8_t hourHasRecord = 1;

struct CheckSettings {
  bool keepAll = false;  // every list entry, not the first ten
  bool monthly = false;  // months in place of quarters
};

// The last date converted, with its day number (-1: no such date).
struct DayCache {
  std::int32_t year = -1, month = -1, day = -1;
  int number = -1;
};

// The station, year and month columns of the last digit line of a real
// date cut by the rules: a line after it with the very same columns and a
// day of that month is of that station and month, and goes straight to
// its day and hour.
struct KnownMonth {
  bool known = false;
  std::uint64_t head = 0, tail = 0;  // the first eight of those columns and the last eight
  int firstDay = 0;                  // the day number of the month's first day
  int days = 0;                      // the days of the month
  std::int32_t station = 0;
  bool fileStation = false;  // the station of the file
  bool lateYear = false;     // a year after 1995
};

struct FileCheck {
  std::string_view name;  // as given on the command line
  CheckSettings settings;
  const FieldJudge* judge = nullptr;
  std::uint8_t* hours = nullptr;  // hourPlaces places, cleared

  std::int64_t linesRead = 0;
  std::int64_t recordsCounted = 0;
  bool stationKnown = false;
  std::int32_t station = 0;
  int earliestIndex = 0, latestIndex = 0;  // hour indexes of the counted records
  int previousIndex = -1, previousLine = 0;
  bool hourZeroSeen = false, hour24Seen = false;
  DayCache dayCache;
  KnownMonth knownMonth;
  RecordJudgement judgement;          // scratch for the record in hand
  LineFailure failure;                // scratch for a line that cannot be read
  std::int32_t lastOtherStation = 0;  // the station and line of the last
  int lastOtherLine = -1;             // record of another station, and
  bool lastRunKept = false;           // whether its run is listed

  FindingList<LineFailure> stops;
  FindingList<Mismatch> mismatches;
  FindingList<HourFinding> repeats;
  FindingList<HourFinding> outOfOrder;
  FindingList<StationRun> otherStations;
  std::int64_t otherStationRecords = 0;
  FindingList<DateFinding> impossibleDates;
  std::array<FindingList<int>, noteKinds> notes;

  // Worked out by finishFileCheck.
  HourConvention convention = HourConvention::zeroTo23;
  int periodStart = 0, periodEnd = 0;  // true hours, end excluded
  std::int64_t missingHours = 0;
  FindingList<Gap> gaps;
  std::vector<PeriodCounts> periods;
};

// The places of the line of hours: every hour index of a date from 1950 to
// 2050, and those of the 1-24 reading, one later.
inline constexpr int hourPlaces = calendarHours + 24;

void startFileCheck(FileCheck& check, std::string_view name, const CheckSettings& settings,
                    const FieldJudge& judge, std::uint8_t* hours);

// One line of the file, numbered from 1.
void checkLine(FileCheck& check, std::string_view characters, int line);

// After the last line: the hour convention, the period, the gaps and the
// counts per quarter or month.
void finishFileCheck(FileCheck& check);

// Counts one hour, by its flags, into the figures of its period.
void addHourCounts(PeriodCounts& counts, std::uint8_t flags);

// Clears the line of hours the check marked, for the next file.
void clearHours(FileCheck& check);

// The flags of a true hour of the finished check.
inline std::uint8_t hourFlags(const FileCheck& check, int trueHourNumber) {
  return check.hours[indexOfTrueHour(trueHourNumber, check.convention)];
}

// Whether the file expands, reads in sequence, and meets the threshold.
bool expandsCleanly(const FileCheck& check);
bool inSequence(const FileCheck& check);

}  // namespace talven::check
