// The chart of a checked file: an SVG picture written as XML text.
//
// For each year of the period, a grid of days (columns, January to
// December) by hours (rows, the first hour of the day at the top), each
// cell coloured by the hour's state; under it one strip per field, each
// day coloured by how many of its hours miss the field; the quarters'
// joint percentages with their verdicts; a legend, the station and the
// file's name.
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

// Where the cell of a day (0-based day of its year) and an hour row of a
// year's block stands; the block of the n-th year begins n blocks down.
inline constexpr int chartCellWidth = 3;
inline constexpr int chartCellHeight = 6;
inline constexpr int chartGridLeft = 48;
inline constexpr int chartTop = 56;
inline constexpr int chartBlockHeight = 300;
inline constexpr int chartGridTopInBlock = 34;

void appendChart(const FileCheck& check, const Threshold& threshold, std::string& out);

}  // namespace talven::check
