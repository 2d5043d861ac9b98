// The one-pass check of a file and what is worked out at its end.
#include "check/file_check.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

void rememberMonth(const FileCheck& check, LineMonth& known, std::string_view characters,
                   const SurfaceRecord& record) {
  rememberMonth(known.month, characters, record);
  known.fileStation = check.stationKnown && record.station == check.station;
  known.lateYear = fullYear(record.year) > 1995;
}

// Counts a record of the file's station at its hour as written.
void countStationRecord(FileCheck& check, int hourIndex, std::int32_t hour,
                        std::uint8_t validFields, int line) {
  check.hour24Records += hour == 24;
  countHour(check, hourIndex, validFields, line);
}

// Nearly every line is a digit line of the station and month of the line
// before it, with fields the tables answer quickly: such a line is counted
// here exactly as the rules' cut and the full judgement would count it.
// False for any other line, which is left to them.
bool checkKnownMonthLine(FileCheck& check, std::string_view characters, int line) {
  const LineMonth& known = check.lineMonth;
  int day = 0;
  int hour = 0;
  if (!inKnownMonth(known.month, characters, day, hour)) return false;
  const int hourIndex = recordHourIndex(day, hour, check.convention);
  if (hourIndex < 0) return false;
  const char* columns = characters.data();
  std::uint8_t validFields = 0;
  std::uint8_t notes = 0;
  const RecordTexts texts{columns + 13, columns + 16, columns + 18,
                          columns + 21, columns + 24, columns + 26};
  if (!judgeQuickly(*check.judge, texts, known.lateYear, validFields, notes)) return false;
  ++check.linesRead;
  if (notes != 0) noteKinds(check, notes, line);
  if (!known.fileStation) {
    noteOtherStation(check, known.month.station, line);
    return true;
  }
  countStationRecord(check, hourIndex, hour, validFields, line);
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
  const int hourIndex = recordHourIndex(day, record.hour, check.convention);
  if (hourIndex < 0) {
    check.impossibleDates.add({line, record.year, record.month, record.day, record.hour},
                              check.settings.keepAll);
    return;
  }
  if (isDigitLine(characters)) rememberMonth(check, check.lineMonth, characters, record);
  if (!check.stationKnown || record.station != check.station) {
    noteOtherStation(check, record.station, line);
    return;
  }
  countStationRecord(check, hourIndex, record.hour, judgement.validFields, line);
}

// The stretches of hours with no record, over the period's flags.
void findGaps(FileCheck& check, const std::uint8_t* flags) {
  int gapStart = -1;
  for (int hour = check.periodStart; hour < check.periodEnd; ++hour) {
    const bool missing = (flags[hour - check.periodStart] & hourHasRecord) == 0;
    if (missing && gapStart < 0) gapStart = hour;
    if (!missing && gapStart >= 0) {
      check.gaps.add({gapStart, hour - 1}, check.settings.keepAll);
      check.missingHours += hour - gapStart;
      gapStart = -1;
    }
  }
  if (gapStart >= 0) {
    check.gaps.add({gapStart, check.periodEnd - 1}, check.settings.keepAll);
    check.missingHours += check.periodEnd - gapStart;
  }
}

// Records of the station before or after the years judged.
void countRecordsOutsidePeriod(FileCheck& check) {
  if (check.recordsCounted == 0) return;
  const auto recordsIn = [&check](int first, int end) {
    std::int64_t records = 0;
    for (int index = first; index < end; ++index) records += check.hours[index] & hourHasRecord;
    return records;
  };
  const int periodFirst = indexOfTrueHour(check.periodStart, check.convention);
  const int periodEnd = indexOfTrueHour(check.periodEnd, check.convention);
  check.recordsOutsidePeriod =
      recordsIn(check.earliestIndex, std::min(periodFirst, check.latestIndex + 1)) +
      recordsIn(std::max(periodEnd, check.earliestIndex), check.latestIndex + 1);
}

}  // namespace

void startFileCheck(FileCheck& check, std::string_view name, const CheckSettings& settings,
                    const JudgedStation& station, const FieldJudge& judge, std::uint8_t* hours) {
  check = FileCheck{};
  check.name = name;
  check.settings = settings;
  check.stationKnown = station.known;
  check.station = station.station;
  check.convention = station.convention;
  check.judge = &judge;
  check.hours = hours;
}

void checkLine(FileCheck& check, std::string_view characters, int line) {
  if (!checkKnownMonthLine(check, characters, line)) checkLineByRules(check, characters, line);
}

void finishFileCheck(FileCheck& check) {
  if (check.settings.firstYear != 0) {
    check.periodStart = dayNumber(check.settings.firstYear % 100, 1, 1) * 24;
    check.periodEnd =
        nextPeriodUnitStart(dayNumber(check.settings.lastYear % 100, 10, 1) * 24, false);
  } else if (check.recordsCounted > 0) {
    const int earliest = trueHour(check.earliestIndex, check.convention);
    const int latest = trueHour(check.latestIndex, check.convention);
    check.periodStart = periodUnitStart(earliest, false);
    check.periodEnd = nextPeriodUnitStart(periodUnitStart(latest, false), false);
  } else {
    return;
  }
  const std::uint8_t* flags = check.hours + indexOfTrueHour(check.periodStart, check.convention);
  check.periods = countPeriods(flags, check.periodStart, check.periodEnd, check.settings.monthly);
  findGaps(check, flags);
  countRecordsOutsidePeriod(check);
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
