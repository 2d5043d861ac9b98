// The one-pass check of a file and what is worked out at its end.
#include "check/file_check.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/record_layouts.h"

namespace talven::check {
namespace {

// The day number of the record's date; the last one is remembered, since
// the next record is nearly always of the same day.
int cachedDayNumber(DayCache& cache, const SurfaceRecord& record) {
  if (record.year != cache.year || record.month != cache.month || record.day != cache.day) {
    cache = {record.year, record.month, record.day,
             dayNumber(record.year, record.month, record.day)};
  }
  return cache.number;
}

void noteKinds(FileCheck& check, unsigned notes, int line) {
  for (; notes != 0; notes &= notes - 1) {
    const auto kind = static_cast<std::size_t>(std::countr_zero(notes));
    check.notes[kind].add(line, check.settings.keepAll);
  }
}

void noteFindings(FileCheck& check, const RecordJudgement& judgement, int line) {
  for (int index = 0; index < judgement.stopCount; ++index) {
    check.stops.add({line, judgement.stops[static_cast<std::size_t>(index)]},
                    check.settings.keepAll);
  }
  for (int index = 0; index < judgement.mismatchCount; ++index) {
    check.mismatches.add(judgement.mismatches[static_cast<std::size_t>(index)],
                         check.settings.keepAll);
  }
  noteKinds(check, judgement.notes, line);
}

// A record of another station: it starts a run of them, or continues the
// run the line before it belongs to.
void noteOtherStation(FileCheck& check, std::int32_t station, int line) {
  ++check.otherStationRecords;
  auto& runs = check.otherStations;
  const bool continues = check.lastOtherLine == line - 1 && check.lastOtherStation == station;
  check.lastOtherStation = station;
  check.lastOtherLine = line;
  if (!continues) [[unlikely]] {
    runs.add({line, line, station}, check.settings.keepAll);
    check.lastRunKept = runs.count == static_cast<std::int64_t>(runs.kept.size());
  } else if (check.lastRunKept) {
    runs.kept.back().lastLine = line;
  }
}

// Counts a record of the file's station at its hour.
void countHour(FileCheck& check, int hourIndex, std::uint8_t validFields, int line) {
  std::uint8_t& flags = check.hours[hourIndex];
  if ((flags & hourHasRecord) != 0) {
    check.repeats.add({line, hourIndex, check.previousLine, check.previousIndex},
                      check.settings.keepAll);
  } else {
    if (check.previousIndex >= 0 && hourIndex < check.previousIndex) {
      check.outOfOrder.add({line, hourIndex, check.previousLine, check.previousIndex},
                           check.settings.keepAll);
    }
    flags = static_cast<std::uint8_t>(hourHasRecord | validFields);
    if (check.recordsCounted == 0) {
      check.earliestIndex = check.latestIndex = hourIndex;
    } else {
      check.earliestIndex = std::min(check.earliestIndex, hourIndex);
      check.latestIndex = std::max(check.latestIndex, hourIndex);
    }
    ++check.recordsCounted;
  }
  check.previousIndex = hourIndex;
  check.previousLine = line;
}

std::uint64_t eightBytes(const char* from) {
  std::uint64_t bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  return bytes;
}

// The columns of the station, the year and the month are taken as two
// overlapping words: the first eight, and the eight that end with the
// month's last.
constexpr int monthTailOffset = observationPlace(ObservationField::month).end() - 8;
static_assert(monthTailOffset >= 0 && monthTailOffset <= 8);

void rememberMonth(KnownMonth& known, std::string_view characters, const SurfaceRecord& record,
                   bool fileStation) {
  known = {true,
           eightBytes(characters.data()),
           eightBytes(characters.data() + monthTailOffset),
           dayNumber(record.year, record.month, 1),
           daysInMonth(record.year, record.month),
           record.station,
           fileStation,
           fullYear(record.year) > 1995};
}

// A field of two digits, by its place on a digit line.
int twoDigits(const char* columns, ObservationField field) {
  const char* digits = columns + observationPlace(field).offset();
  return (digits[0] - '0') * 10 + (digits[1] - '0');
}

// A text field's characters on a line.
const char* textOf(const char* columns, ObservationField field) {
  return columns + observationPlace(field).offset();
}

// Nearly every line is a digit line of the station and month of the line
// before it, with fields the tables answer quickly: such a line is counted
// here exactly as the rules' cut and the full judgement would count it.
// False for any other line, which is left to them.
bool checkKnownMonthLine(FileCheck& check, std::string_view characters, int line) {
  const char* columns = characters.data();
  const KnownMonth& known = check.knownMonth;
  if (!known.known || !isDigitLine(characters) || eightBytes(columns) != known.head ||
      eightBytes(columns + monthTailOffset) != known.tail) {
    return false;
  }
  const int day = twoDigits(columns, ObservationField::day);
  const int hour = twoDigits(columns, ObservationField::hour);
  if (day < 1 || day > known.days || hour > 24) return false;
  std::uint8_t validFields = 0;
  std::uint8_t notes = 0;
  const RecordTexts texts{textOf(columns, ObservationField::ceiling),
                          textOf(columns, ObservationField::windDirection),
                          textOf(columns, ObservationField::windSpeed),
                          textOf(columns, ObservationField::temperature),
                          textOf(columns, ObservationField::totalCover),
                          textOf(columns, ObservationField::opaqueCover)};
  if (!judgeQuickly(*check.judge, texts, known.lateYear, validFields, notes)) return false;
  ++check.linesRead;
  if (notes != 0) noteKinds(check, notes, line);
  if (!known.fileStation) {
    noteOtherStation(check, known.station, line);
    return true;
  }
  check.hourZeroSeen = check.hourZeroSeen || hour == 0;
  check.hour24Seen = check.hour24Seen || hour == 24;
  countHour(check, (known.firstDay + day - 1) * 24 + hour, validFields, line);
  return true;
}

// Any line: cut by the rules and judged in full. Kept out of line so that
// the usual line's path stays short.
[[gnu::noinline]] void checkLineByRules(FileCheck& check, std::string_view characters, int line) {
  ++check.linesRead;
  SurfaceRecord record;
  if (!cutRecord(characters, line, record, check.failure.failure)) {
    check.failure.line = line;
    check.stops.add(check.failure, check.settings.keepAll);
    return;
  }
  RecordJudgement& judgement = check.judgement;
  judgeRecord(*check.judge, record, line, judgement);
  if (judgement.stopCount + judgement.mismatchCount + judgement.notes != 0) {
    noteFindings(check, judgement, line);
  }
  const int day = cachedDayNumber(check.dayCache, record);
  if (day < 0 || record.hour < 0 || record.hour > 24) {
    check.impossibleDates.add({line, record.year, record.month, record.day, record.hour},
                              check.settings.keepAll);
    return;
  }
  if (!check.stationKnown) {
    check.stationKnown = true;
    check.station = record.station;
  }
  const bool fileStation = record.station == check.station;
  if (isDigitLine(characters)) rememberMonth(check.knownMonth, characters, record, fileStation);
  if (!fileStation) {
    noteOtherStation(check, record.station, line);
    return;
  }
  check.hourZeroSeen = check.hourZeroSeen || record.hour == 0;
  check.hour24Seen = check.hour24Seen || record.hour == 24;
  countHour(check, day * 24 + record.hour, judgement.validFields, line);
}

}  // namespace

void startFileCheck(FileCheck& check, std::string_view name, const CheckSettings& settings,
                    const FieldJudge& judge, std::uint8_t* hours) {
  check = FileCheck{};
  check.name = name;
  check.settings = settings;
  check.judge = &judge;
  check.hours = hours;
}

void checkLine(FileCheck& check, std::string_view characters, int line) {
  if (!checkKnownMonthLine(check, characters, line)) checkLineByRules(check, characters, line);
}

void finishFileCheck(FileCheck& check) {
  if (check.recordsCounted == 0) return;
  check.convention =
      check.hour24Seen && !check.hourZeroSeen ? HourConvention::oneTo24 : HourConvention::zeroTo23;
  const int earliest = trueHour(check.earliestIndex, check.convention);
  const int latest = trueHour(check.latestIndex, check.convention);
  check.periodStart = periodUnitStart(earliest, false);
  check.periodEnd = nextPeriodUnitStart(periodUnitStart(latest, false), false);
  int gapStart = -1;
  for (int unitStart = check.periodStart; unitStart < check.periodEnd;) {
    const int unitEnd = nextPeriodUnitStart(unitStart, check.settings.monthly);
    PeriodCounts counts;
    counts.start = unitStart;
    for (int hour = unitStart; hour < unitEnd; ++hour) {
      const std::uint8_t flags = hourFlags(check, hour);
      ++counts.hours;
      addHourCounts(counts, flags);
      const bool missing = (flags & hourHasRecord) == 0;
      if (missing && gapStart < 0) gapStart = hour;
      if (!missing && gapStart >= 0) {
        check.gaps.add({gapStart, hour - 1}, check.settings.keepAll);
        check.missingHours += hour - gapStart;
        gapStart = -1;
      }
    }
    check.periods.push_back(counts);
    unitStart = unitEnd;
  }
  if (gapStart >= 0) {
    check.gaps.add({gapStart, check.periodEnd - 1}, check.settings.keepAll);
    check.missingHours += check.periodEnd - gapStart;
  }
}

void addHourCounts(PeriodCounts& counts, std::uint8_t flags) {
  const auto has = [flags](std::uint8_t bits) { return (flags & bits) == bits; };
  counts.windDirection += has(windDirectionValid);
  counts.windSpeed += has(windSpeedValid);
  counts.temperature += has(temperatureValid);
  counts.ceiling += has(ceilingValid);
  counts.cloudCover += has(cloudCoverValid);
  counts.stability += has(stabilityFields);
  counts.joint += has(jointFields);
}

void clearHours(FileCheck& check) {
  if (check.recordsCounted == 0) return;
  std::fill(check.hours + check.earliestIndex, check.hours + check.latestIndex + 1,
            std::uint8_t{0});
}

bool expandsCleanly(const FileCheck& check) { return check.stops.count == 0; }

bool inSequence(const FileCheck& check) {
  return check.repeats.count == 0 && check.outOfOrder.count == 0 &&
         check.otherStations.count == 0 && check.impossibleDates.count == 0;
}

}  // namespace talven::check
