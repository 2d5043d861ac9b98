// The check of one file, its second pass (the first has found the
// station and the reading): every line is judged as it comes, as an
// observation or as a card, every hour of the file's station is marked on
// a line of hours, and the findings are counted, the first of each kind
// kept. Memory does not grow with the file: the line of hours has a place
// for every hour a record can have (the companions' hour places), and each
// list keeps its first entries only, the rest going to a scratch file when
// every entry is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "check/card_judgement.h"
#include "check/entry_spool.h"
#include "check/findings.h"
#include "check/traced_values.h"
#include "check/wind_rose.h"
#include "companion/hour_table.h"
#include "core/calendar.h"
#include "core/field_judgement.h"
#include "core/gap_inventory.h"
#include "core/known_month.h"
#include "core/line_rules.h"
#include "core/line_source.h"
#include "core/rule_failure.h"

namespace talven::check {

inline constexpr int listedEntries = 10;

// A list of findings of one kind: all of them counted, the first kept in
// memory, and with every entry asked for the rest spooled in order.
template <typename Entry>
struct FindingList {
  std::vector<Entry> kept;              // the first entries
  std::unique_ptr<EntrySpool> spooled;  // the entries after them, with --all
  std::int64_t count = 0;               // every entry found

  void add(const Entry& entry, bool keepAll) {
    ++count;
    if (kept.size() < static_cast<std::size_t>(listedEntries)) {
      keep(entry);
    } else if (keepAll) {
      spool(entry);
    }
  }
  // The same for an entry that takes some making: made only when it is
  // kept or spooled.
  template <typename Make>
  void addMade(Make make, bool keepAll) {
    ++count;
    if (kept.size() < static_cast<std::size_t>(listedEntries)) {
      keep(make());
    } else if (keepAll) {
      spool(make());
    }
  }
  // Out of line, so that counting an entry that is not kept stays cheap.
  [[gnu::noinline]] void keep(const Entry& entry) { kept.push_back(entry); }
  [[gnu::noinline]] void spool(const Entry& entry) {
    if (!spooled) spooled = std::make_unique<EntrySpool>();
    spooled->append(&entry, sizeof entry);
  }

  // Every entry kept or spooled, in order; false when the spool failed.
  template <typename Visit>
  bool forEach(Visit visit) const {
    for (const Entry& entry : kept) visit(entry);
    return !spooled || spooled->template forEach<Entry>(visit);
  }
  // The entries counted but neither kept nor spooled.
  std::int64_t left() const { return spooled ? 0 : count - static_cast<std::int64_t>(kept.size()); }
};

struct LineFailure {
  std::int64_t line = 0;
  RuleFailure failure;
};

// A record at an hour already read, or earlier than the record before it.
struct HourFinding {
  std::int64_t line = 0;
  int hourIndex = 0;
  std::int64_t previousLine = 0;  // out of order: the record before it
  int previousHourIndex = 0;
};

// Consecutive lines of a station other than the file's.
struct StationRun {
  std::int64_t firstLine = 0;
  std::int64_t lastLine = 0;
  std::int32_t station = 0;
};

struct DateFinding {
  std::int64_t line = 0;
  std::int32_t station = 0;
  std::int32_t year = 0, month = 0, day = 0, hour = 0;
};

// A stretch of hours with no record, in true hours.
struct Gap {
  int first = 0;
  int last = 0;
};

struct CheckSettings {
  bool keepAll = false;          // every list entry kept (spooled), not the first ten
  bool showAll = false;          // every list entry in the text report
  bool monthly = false;          // months in place of quarters
  bool counts = false;           // valid hours in place of percentages
  int firstYear = 0;             // the calendar years judged (--years); 0: the
  int lastYear = 0;              // quarters of the station's first to last record
  int sectors = defaultSectors;  // of the wind rose
};

// The station a file is judged for and the reading of its hours, both
// known from the first pass over the file before the check begins.
struct JudgedStation {
  bool known = false;  // false: no line of the file is a record
  std::int32_t station = 0;
  HourConvention convention = HourConvention::zeroTo23;
};

// The last date converted, with its day number (-1: no such date).
struct DayCache {
  std::int32_t year = -1, month = -1, day = -1;
  int number = -1;
};

// The month of the last digit line of a real date cut by the rules: a line
// after it in that month is of that station and month, and goes straight
// to its day and hour.
struct LineMonth {
  KnownMonth month;
  bool fileStation = false;  // its station is the file's
  bool lateYear = false;     // a year after 1995
};

// How a file's lines are read: as the 28-column observations talven reads,
// or as the card images it writes.
enum class FileReading : std::uint8_t { observations, cards };

// How the reading was chosen: by the core's judgement of the file's first
// lines (cards when most are), or by an option.
struct ReadingChoice {
  FileReading reading = FileReading::observations;
  bool forced = false;  // --cards or --observations
};

struct Substitutions;

struct FileCheck {
  std::string_view name;  // as given on the command line
  CheckSettings settings;
  ReadingChoice reading;
  const FieldJudge* judge = nullptr;
  const CardJudge* cardJudge = nullptr;   // for a file read as cards
  std::uint8_t* hours = nullptr;          // hourPlaces places, cleared
  std::uint8_t* dayMarks = nullptr;       // calendarDays places, cleared; none: no marks kept
  std::uint8_t* windCodes = nullptr;      // hourPlaces places, cleared; none: no wind counted
  int markedFirst = -1, markedLast = -1;  // the days marked, for clearing

  TextForm textForm = TextForm::plain;  // as the file's first bytes show it
  std::int64_t linesRead = 0;
  std::int64_t recordsCounted = 0;
  bool stationKnown = false;  // the file's station
  std::int32_t station = 0;
  HourConvention convention = HourConvention::zeroTo23;  // of its hours
  int earliestIndex = 0, latestIndex = 0;                // hour indexes of the counted records
  int previousIndex = -1;
  std::int64_t previousLine = 0;
  std::int64_t hour24Records = 0;  // records written with hour 24
  DayCache dayCache;
  LineMonth lineMonth;
  RecordJudgement judgement;           // scratch for the record in hand
  CardJudgement cardJudgement;         // and for the card in hand
  LineFailure failure;                 // scratch for a line that cannot be read
  StationRun openRun;                  // the run of another station's records
  int openRunHourIndex = -1;           // the hour of its first record
  bool runOpen = false;                // that run goes on to the line before
  FindingsOutput* findings = nullptr;  // the findings list, when one is written
  // The cards held to the observations of --source, when it is given.
  const struct SourceComparison* source = nullptr;
  // The covers valid in each hour's first record (value field bits), which
  // its flags hold as one; hourPlaces places, made by startFileCheck.
  companion::HourFlags covers;

  FindingList<LineFailure> stops;
  FindingList<Mismatch> mismatches;
  FindingList<HourFinding> repeats;
  FindingList<HourFinding> outOfOrder;
  FindingList<StationRun> otherStations;
  std::int64_t otherStationRecords = 0;
  FindingList<DateFinding> impossibleDates;
  FindingList<std::int64_t> blankLines;  // their numbers: the expansion writes a card of zeros
  std::array<FindingList<NotedValue>, noteKinds> notes;
  FindingList<CoverlessRecord> coverless;
  FindingList<std::int64_t> otherKindLines;  // cards among observations, or the other way round
  // Cards only: the fields no code reads, and the columns some card uses
  // (each byte the OR of the cards' characters XOR a blank there).
  FindingList<UndecodableField> undecodable;
  std::array<std::uint8_t, cardColumns> usedColumns{};
  std::array<std::uint64_t, cardWords + 2> usedWords{};  // the same of whole cards (cardWords)
  int widestLine = 0;                                    // characters, up to cardColumns

  // Worked out by finishFileCheck.
  int periodStart = 0, periodEnd = 0;  // true hours, end excluded
  std::int64_t missingHours = 0;
  std::int64_t recordsOutsidePeriod = 0;  // of the station, outside --years
  FindingList<Gap> gaps;
  std::vector<PeriodCounts> periods;
  GapInventory gapInventory;                     // of every quarter, whatever the table's periods
  WindRose wind;                                 // when the wind is counted
  const Substitutions* substitutions = nullptr;  // FILE read as a fill's OUTPUT with its log
};

// A day's marks, for the chart: what breaks the sequence on it.
inline constexpr std::uint8_t repeatMark = 1;
inline constexpr std::uint8_t outOfOrderMark = 2;
inline constexpr std::uint8_t otherStationMark = 4;

// The line of hours: every hour index of a record, in either reading.
using companion::hourPlaces;

void startFileCheck(FileCheck& check, std::string_view name, const CheckSettings& settings,
                    const ReadingChoice& reading, const JudgedStation& station,
                    const FieldJudge& judge, std::uint8_t* hours);

// One line of the file, numbered from 1.
void checkLine(FileCheck& check, std::string_view characters, std::int64_t line);

// After the last line: the period, the gaps and the counts per quarter or
// month.
void finishFileCheck(FileCheck& check);

// Clears the line of hours (and the days) the check marked, for the next
// file.
void clearHours(FileCheck& check);

// The flags of a true hour of the finished check.
inline std::uint8_t hourFlags(const FileCheck& check, int trueHourNumber) {
  return check.hours[indexOfTrueHour(trueHourNumber, check.convention)];
}

// Whether the file expands, reads in sequence, and meets the threshold.
// Whether the file reads as its reading takes it: observations the
// expansion takes without a stop, cards whose every field a code reads;
// either with no line of the other kind and in a plain text form.
bool readsCleanly(const FileCheck& check);
bool inSequence(const FileCheck& check);

}  // namespace talven::check
