// What a fill did, counted as it went, and the summary made of it: the
// options, the files and their digests, the completeness of each quarter
// before and after substitution, the verdict, the count of each kind of
// change and the stretches left for judgement. Every line ends in CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/completeness.h"
#include "core/gap_inventory.h"
#include "core/threshold.h"
#include "fill/field_repair.h"
#include "fill/hour_table.h"

namespace talven::fill {

struct DonorSet;

// The kinds of change, each a rule of the log.
enum class Change : std::uint8_t {
  impossibleDate,
  blankLine,
  otherStation,
  outsidePeriod,
  hour24,
  hours1To24,
  repeat,
  moved,
  rewritten,
  unreadable,
  outOfRange,
  absent,
  mean,
  calm,
  shorterArc,
  persistence,
  interpolated,  // listed only for a run that interpolates
  derivedByExpansion,
  fromStation,    // listed only for a run with donors
  byteOrderMark,  // listed only for a file that had one
};
inline constexpr int changeKinds = static_cast<int>(Change::byteOrderMark) + 1;
std::string_view changeName(Change change);

// The changes the log does not hold row by row.
struct UnloggedChanges {
  std::int64_t lineEndsWritten = 0;  // records whose line did not end in CR LF
  std::int64_t columnsDropped = 0;   // records whose line was longer than 28 columns
  std::int64_t linesFilled = 0;      // records whose line was shorter
  bool endFillerDropped = false;     // the file ended in Ctrl-Z (or NUL) bytes
};

struct FillReport {
  std::string optionsText;
  std::string input, inputDigest;
  std::string output, outputDigest;
  std::string log;
  std::string summary;  // the summary's file; empty: none is written
  bool stationKnown = false;
  bool stationChosen = false;  // by the rule, not by --station
  std::int32_t station = 0;
  std::int64_t stationRecords = 0;
  std::int64_t linesRead = 0;
  bool periodKnown = false;
  int periodFirst = 0, periodLast = 0;  // true hours
  HourConvention convention = HourConvention::zeroTo23;
  Threshold threshold;
  std::vector<PeriodCounts> before, after;
  GapInventory inputGaps;  // of the quarters before substitution
  GapInventory leftGaps;   // of OUTPUT's hours: the stretches left for judgement
  // [kind][0] the record rows, [kind][1 + field] each field's.
  std::array<std::array<std::int64_t, 1 + valueFieldCount>, changeKinds> changes{};
  UnloggedChanges unlogged;
  std::int64_t stretches = 0;  // of missing values left in OUTPUT, every field's
  bool all = false;
  const DonorSet* donors = nullptr;  // --from
  bool interpolating = false;        // --fill short
};

inline void countChange(FillReport& report, Change change, int column = 0) {
  ++report.changes[static_cast<std::size_t>(change)][static_cast<std::size_t>(column)];
}

// Whether every quarter meets the threshold before substitution; false
// when there is no quarter to judge.
bool fitBeforeSubstitution(const FillReport& report);

// "1989-03-04 05": a true hour as the summary names it.
std::string hourLabel(int trueHourNumber);

// Takes the summary's next bytes, which it leaves empty.
using SummaryFlush = std::function<void(std::string&)>;

// The summary, given the hour table for its stretches, handed on a block
// at a time.
void writeSummary(const FillReport& report, const HourTable& table, const SummaryFlush& flush);

}  // namespace talven::fill
