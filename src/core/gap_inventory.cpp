// Counting the stretches as the hours go by, and laying them out.
#include "core/gap_inventory.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "core/calendar.h"
#include "core/completeness.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"

namespace talven {
namespace {

// Counts one finished stretch of a field. `end` is the first hour that no longer misses the field,
// so the difference is the length: since 10 and end 14 give 4 hours, class 2 ("3-6"). The count
// goes to the quarter stored when the stretch opened, not the one the walk has reached. `end` must
// be past `since`, as a length of 0 has no class.
void countStretch(GapWalk& walk, std::size_t field, int end) {
  const std::size_t length = gapLengthClass(end - walk.since[field]);
  ++walk.inventory->quarters[walk.sinceQuarter[field]].stretches[field][length];
}

// The quarter of the hour in hand: the hours come in order, so it only
// moves on.
std::size_t quarterOf(GapWalk& walk) {
  const std::vector<QuarterGaps>& quarters = walk.inventory->quarters;
  // A loop, not a single step, because this is asked only when a stretch opens, and whole quarters
  // may have gone by since the last one did. After the last quarter the bound is the largest int,
  // which ends the loop and keeps the index in range.
  while (walk.hour >= walk.nextQuarterStart) {
    ++walk.quarter;
    walk.nextQuarterStart = walk.quarter + 1 < quarters.size() ? quarters[walk.quarter + 1].start
                                                               : std::numeric_limits<int>::max();
  }
  return walk.quarter;
}

// The cells of a row: its label, then each field's counts.
using GapRow = std::array<std::string, 1 + valueFieldCount>;

GapRow rowOf(std::string label, const GapCounts& counts) {
  GapRow row;
  row[0] = std::move(label);
  for (std::size_t field = 0; field < counts.size(); ++field) {
    row[field + 1] = gapCellText(counts[field]);
  }
  return row;
}

void appendRow(const GapRow& row, const std::array<std::size_t, 1 + valueFieldCount>& widths,
               std::string& out) {
  // The last cell is left out of the padding, so that no line ends in blanks.
  for (std::size_t cell = 0; cell + 1 < row.size(); ++cell) {
    appendLeftAligned(out, row[cell], widths[cell] + 2);
  }
  out += row.back();
  out += reportLineEnd;
}

void appendCsvRows(std::string_view label, ObservationField field,
                   const std::array<std::int64_t, gapLengthClasses>& counts, std::string& out) {
  for (std::size_t length = 0; length < counts.size(); ++length) {
    appendParts(out, csvFieldName(field), ",", label, ",", gapLengthNames[length], ",",
                counts[length], reportLineEnd);
  }
}

}  // namespace

// Clears whatever the inventory and the walk held before. The walk keeps a pointer to the
// inventory, which must stay in place until finishGapWalk is done.
void startGapWalk(GapWalk& walk, GapInventory& inventory, int periodStart, int periodEnd) {
  inventory = GapInventory{};
  for (int start = periodUnitStart(periodStart, false); start < periodEnd;
       start = nextPeriodUnitStart(start, false)) {
    inventory.quarters.push_back({start, {}});
  }
  walk = GapWalk{};
  walk.inventory = &inventory;
  walk.hour = periodStart;
  walk.nextQuarterStart =
      inventory.quarters.size() > 1 ? inventory.quarters[1].start : std::numeric_limits<int>::max();
}

// Compares the two hours bit by bit: 000110 before and 000011 now close field 2 and open field 0,
// while field 1 runs on untouched. walk.hour is still the hour in hand here, since walkHour moves
// it on only afterwards.
void changeGaps(GapWalk& walk, std::uint8_t missing) {
  auto opened = static_cast<unsigned>(missing & ~walk.missingBefore);
  auto closed = static_cast<unsigned>(walk.missingBefore & ~missing);
  // Each pass takes the lowest set bit, and `closed & (closed - 1)` clears it.
  for (; closed != 0; closed &= closed - 1) {
    countStretch(walk, static_cast<std::size_t>(std::countr_zero(closed)), walk.hour);
  }
  walk.missingBefore = missing;
  if (opened == 0) return;
  const std::size_t quarter = quarterOf(walk);
  for (; opened != 0; opened &= opened - 1) {
    const auto field = static_cast<std::size_t>(std::countr_zero(opened));
    walk.since[field] = walk.hour;
    walk.sinceQuarter[field] = quarter;
  }
}

// Passing no missing fields closes every open stretch at walk.hour, which by then is one past the
// last hour walked. The period's totals are added up from the quarters, so a second call would
// count them twice.
void finishGapWalk(GapWalk& walk) {
  if (walk.inventory == nullptr || walk.inventory->quarters.empty()) return;
  changeGaps(walk, 0);
  for (const QuarterGaps& quarter : walk.inventory->quarters) {
    for (std::size_t field = 0; field < quarter.stretches.size(); ++field) {
      for (std::size_t length = 0; length < gapLengthClasses; ++length) {
        walk.inventory->period[field][length] += quarter.stretches[field][length];
      }
    }
  }
}

std::string gapQuarterLabel(const QuarterGaps& quarter) {
  PeriodCounts counts;
  counts.start = quarter.start;
  return periodLabel(counts, false);
}

std::string gapCellText(const std::array<std::int64_t, gapLengthClasses>& counts) {
  std::string text;
  for (std::size_t length = 0; length < counts.size(); ++length) {
    if (length > 0) text += '/';
    appendNumber(text, counts[length]);
  }
  return text;
}

void appendGapTable(const GapInventory& inventory, std::string& out) {
  appendParts(out,
              "stretches of missing hours (of 1/2/3-6/7-24/25+ hours; a stretch counts in the "
              "quarter of its first hour):",
              reportLineEnd);
  std::vector<GapRow> rows;
  // The reference holds only until the next row is added, which may move the rows, so the header
  // is filled first.
  GapRow& header = rows.emplace_back();
  header[0] = "quarter";
  for (std::size_t field = 0; field < gapFieldHeadings.size(); ++field) {
    header[field + 1] = gapFieldHeadings[field];
  }
  for (const QuarterGaps& quarter : inventory.quarters) {
    rows.push_back(rowOf(gapQuarterLabel(quarter), quarter.stretches));
  }
  rows.push_back(rowOf("period", inventory.period));
  // Widths need every row, header and period included, before the first is written.
  std::array<std::size_t, 1 + valueFieldCount> widths{};
  for (const GapRow& row : rows) {
    for (std::size_t cell = 0; cell < row.size(); ++cell) {
      widths[cell] = std::max(widths[cell], row[cell].size());
    }
  }
  for (const GapRow& row : rows) appendRow(row, widths, out);
}

void appendGapCsv(const GapInventory& inventory, std::string& out) {
  appendParts(out, "field,quarter,length,stretches", reportLineEnd);
  for (const ObservationField field : valueFields) {
    for (const QuarterGaps& quarter : inventory.quarters) {
      appendCsvRows(gapQuarterLabel(quarter), field, quarter.stretches[valueIndex(field)], out);
    }
  }
  // With no quarters the CSV is its header line alone, without period rows of zeros.
  if (inventory.quarters.empty()) return;
  for (const ObservationField field : valueFields) {
    appendCsvRows("period", field, inventory.period[valueIndex(field)], out);
  }
}

}  // namespace talven
