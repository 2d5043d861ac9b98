// The chart of a checked file: an SVG picture written as XML text.
//
// The station, the file's name and the verdict at the top, then a legend;
// for each year of the period, a grid of days (columns, January to
// December) by hours (rows, the first hour of the day at the top), each
// cell coloured by the hour's state, the quarters' boundaries drawn through
// it; under it a row marking the days with a repeated hour, a record out
// of order or another station's record, then one strip per field, each day
// coloured by how many of its hours miss the field; under each quarter its
// joint percentage and verdict, a failing one in the failing colour with
// the figures below the threshold named.
#pragma once

#include <string>
#include <string_view>

#include "check/file_check.h"
#include "core/threshold.h"

namespace talven::check {

enum class HourState : std::uint8_t { complete, fieldMissing, noRecord, outsidePeriod };
std::string_view hourStateColour(HourState state);

// The colour of a strip's day with `missing` hours lacking the field.
std::string_view missingHoursColour(int missing);

// The colour of a day's marks, by the most telling of them.
std::string_view dayMarkColour(std::uint8_t marks);

// Where the cell of a day (0-based day of its year) and an hour row of a
// year's block stands; the block of the n-th year begins n blocks down.
inline constexpr int chartCellWidth = 3;
inline constexpr int chartCellHeight = 6;
inline constexpr int chartGridLeft = 48;
inline constexpr int chartTop = 92;
inline constexpr int chartBlockHeight = 300;
inline constexpr int chartGridTopInBlock = 34;

// Text for XML or HTML: the five special characters escaped, control bytes
// and bytes that are not a character XML allows shown as "?".
std::string markupText(std::string_view text);

// The chart as a whole SVG file, and the same picture as an element to
// stand inside an HTML page.
void appendChart(const FileCheck& check, const Threshold& threshold, std::string& out);
void appendChartElement(const FileCheck& check, const Threshold& threshold, std::string& out);

}  // namespace talven::check
