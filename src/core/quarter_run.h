// The guidance's second test of a period, beside every quarter meeting the
// threshold: whether it holds four consecutive calendar quarters that each
// meet it. talven-check's verdict and talven-fill's summary both ask here,
// so that the same quarters give the same answer in both.
#pragma once

#include <string>
#include <vector>

#include "core/completeness.h"
#include "core/threshold.h"

namespace talven {

inline constexpr int consecutiveQuarters = 4;

// The first run of four consecutive quarters meeting the threshold, by
// the counts of its first and last quarter; `found` false when there is
// none.
struct QuarterRun {
  bool found = false;
  PeriodCounts first, last;
};

// `periods` are consecutive calendar quarters, or months when `monthly`:
// months are judged as the quarters they make up, each quarter on its
// three months' hours together, and a quarter the months do not fill
// whole meets nothing.
QuarterRun firstQuarterRun(const std::vector<PeriodCounts>& periods, bool monthly,
                           const Threshold& threshold);

// "four consecutive quarters meet 90: 1990 Q1 to 1990 Q4", or "no four
// consecutive quarters meet 90"; of months, with how their quarters were
// judged.
std::string quarterRunText(const QuarterRun& run, bool monthly, const Threshold& threshold);

}  // namespace talven
