// The inventory of gaps in talven-fill: the input's stretches of missing
// hours as talven-check counts them (the hour's first record read, every
// hour of the quarters the before table shows), and the list of the
// stretches OUTPUT still misses, grouped by field and length.
#pragma once

#include <string>

#include "fill/fill_report.h"
#include "fill/hour_table.h"

namespace talven::fill {

// The input's inventory, into report.inputGaps, from the places once every
// record is placed and the period is known.
void countInputGaps(HourTable& table, FillReport& report);

// "missing values left for judgement": the count, then for each field and
// length its count and its stretches in time order, the first ten of all
// (every one with --all).
void appendLeftForJudgement(const FillReport& report, const HourPlace* places, std::string& out,
                            const SummaryFlush& flush);

}  // namespace talven::fill
