// The table of a period's quarters (or months) that every report shows:
// a header line, then a row a quarter with its hours, the seven figures
// (percentages, or valid hours), the calm hours and whether the quarter
// meets the threshold. talven-check's report and talven-fill's summary
// both write it here, so that the same counts read the same in both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/completeness.h"
#include "core/threshold.h"

namespace talven {

// Every line of a report ends so, on every system.
inline constexpr std::string_view reportLineEnd = "\r\n";

// How the table shows its periods and figures.
struct TableForm {
  bool monthly = false;  // a row a month, not a quarter
  bool counts = false;   // valid hours in place of percentages
};

// "1989 Q1", or "1989-01" for a month.
std::string periodLabel(const PeriodCounts& counts, bool monthly);

// A figure as a table or a CSV row gives it: "93.5", or the valid hours.
std::string figureText(int valid, int hours, bool counts);

// The header line and a row for each period, each line ending in CR LF.
void appendQuarterTable(const std::vector<PeriodCounts>& periods, const Threshold& threshold,
                        TableForm form, std::string& out);

}  // namespace talven
