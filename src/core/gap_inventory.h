// The inventory of gaps: for each of the six value fields, how many
// stretches of consecutive hours miss it, by their length (1, 2, 3-6, 7-24
// and more than 24 hours), per calendar quarter and for the period. A
// stretch counts whole in the quarter of its first hour, however far it
// reaches. Each program walks its own hours in time order and hands over
// the fields each hour misses; the table every report shows and the CSV
// come from here, so that the same hours give the same inventory in
// talven-check and talven-fill.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/completeness.h"
#include "core/record_layouts.h"

namespace talven {

inline constexpr int gapLengthClasses = 5;
// As the CSV's length column and the table's heading give each class.
inline constexpr std::array<std::string_view, gapLengthClasses> gapLengthNames{"1", "2", "3-6",
                                                                               "7-24", "25+"};

// The class of a stretch of `hours` hours, 1 or more.
constexpr std::size_t gapLengthClass(int hours) {
  if (hours <= 2) return static_cast<std::size_t>(hours - 1);
  if (hours <= 6) return 2;
  return hours <= 24 ? 3 : 4;
}

// Stretches of each field (by valueIndex) in each length class.
using GapCounts = std::array<std::array<std::int64_t, gapLengthClasses>, valueFieldCount>;

struct QuarterGaps {
  int start = 0;  // first true hour of the quarter
  GapCounts stretches{};
};

struct GapInventory {
  std::vector<QuarterGaps> quarters;  // every quarter of the period, in order
  GapCounts period{};
};

// The walk over a period's hours, one hour after another from its first.
struct GapWalk {
  GapInventory* inventory = nullptr;
  int hour = 0;                              // the true hour handed over next
  std::uint8_t missingBefore = 0;            // the fields the hour before missed (valueFieldBit)
  std::array<int, valueFieldCount> since{};  // first hour of each open stretch
  std::array<std::size_t, valueFieldCount> sinceQuarter{};  // and its quarter
  std::size_t quarter = 0;                                  // the quarter the walk has reached
  int nextQuarterStart = 0;                                 // the first hour past it
};

// Starts the inventory of the hours from `periodStart` to `periodEnd` (true
// hours, the end excluded), every count of every quarter they touch zero.
void startGapWalk(GapWalk& walk, GapInventory& inventory, int periodStart, int periodEnd);

// Where the fields an hour misses differ from the hour before's: stretches
// open and close.
void changeGaps(GapWalk& walk, std::uint8_t missing);

// The next hour, by the fields it misses (valueFieldBit). Nearly every hour
// misses what the one before missed, and costs a comparison.
inline void walkHour(GapWalk& walk, std::uint8_t missing) {
  if (missing != walk.missingBefore) [[unlikely]]
    changeGaps(walk, missing);
  ++walk.hour;
}

// After the period's last hour: the stretches still open end with it.
void finishGapWalk(GapWalk& walk);

// Every field missing: an hour with no record.
inline constexpr auto everyValueField = static_cast<std::uint8_t>((1u << valueFieldCount) - 1);

// The fields an hour's flags (core/completeness.h) hold valid, as value
// field bits: all but the covers, which the flags hold as one. A table, as
// the walk asks it of every hour.
inline constexpr std::array<std::uint8_t, 256> flaggedValidFields = [] {
  std::array<std::uint8_t, 256> fields{};
  for (unsigned flags = 0; flags < fields.size(); ++flags) {
    const auto bitIf = [flags](std::uint8_t flag, ObservationField field) {
      return (flags & flag) != 0 ? valueFieldBit(field) : std::uint8_t{0};
    };
    fields[flags] =
        static_cast<std::uint8_t>(bitIf(ceilingValid, ObservationField::ceiling) |
                                  bitIf(windDirectionValid, ObservationField::windDirection) |
                                  bitIf(windSpeedValid, ObservationField::windSpeed) |
                                  bitIf(temperatureValid, ObservationField::temperature));
  }
  return fields;
}();

// "1989 Q1", as the quarter table labels a quarter.
std::string gapQuarterLabel(const QuarterGaps& quarter);

// A field's heading in the table, as the quarter table heads its figures.
inline constexpr std::array<std::string_view, valueFieldCount> gapFieldHeadings{
    "ceil", "wdir", "wspd", "temp", "total", "opaque"};

// A field's five counts as the table gives them: "53/1/1/0/0".
std::string gapCellText(const std::array<std::int64_t, gapLengthClasses>& counts);

// The table of a report: a line that says what it holds, a header line,
// then a row for each quarter and one for the period, each field's counts
// in a column as wide as its widest; each line ends in CR LF.
void appendGapTable(const GapInventory& inventory, std::string& out);

// The CSV "field,quarter,length,stretches": every field, quarter and
// length, zeros included, then the period's rows with the quarter
// "period"; each line ends in CR LF.
void appendGapCsv(const GapInventory& inventory, std::string& out);

}  // namespace talven
