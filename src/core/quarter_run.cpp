// Months gathered into their quarters, and the quarters searched in order.
#include "core/quarter_run.h"

#include "core/calendar.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"

namespace talven {
namespace {

// Adds everything but `start`, which the caller sets when it opens a quarter.
void addCounts(PeriodCounts& sum, const PeriodCounts& counts) {
  sum.hours += counts.hours;
  sum.windDirection += counts.windDirection;
  sum.windSpeed += counts.windSpeed;
  sum.temperature += counts.temperature;
  sum.ceiling += counts.ceiling;
  sum.cloudCover += counts.cloudCover;
  sum.stability += counts.stability;
  sum.joint += counts.joint;
  sum.calms += counts.calms;
  sum.coversFromCeiling += counts.coversFromCeiling;
}

// The months' counts summed into the quarters they fall in, in order.
std::vector<PeriodCounts> quartersOfMonths(const std::vector<PeriodCounts>& months) {
  std::vector<PeriodCounts> quarters;
  for (const PeriodCounts& month : months) {
    const int quarterStart = periodUnitStart(month.start, false);
    // Only the last quarter is compared, so the months must come in order; February to April 1990
    // give a Q1 of two months and a Q2 of one.
    if (quarters.empty() || quarters.back().start != quarterStart) {
      quarters.push_back(PeriodCounts{});
      quarters.back().start = quarterStart;
    }
    addCounts(quarters.back(), month);
  }
  return quarters;
}

// The calendar gives the hours a full quarter has, 90 * 24 = 2160 for 1990 Q1. February and March
// alone bring 1416 and fail, however complete they are.
bool wholeQuarterMeets(const PeriodCounts& quarter, const Threshold& threshold) {
  const int hours = nextPeriodUnitStart(quarter.start, false) - quarter.start;
  return quarter.hours == hours && periodMeets(quarter, threshold);
}

}  // namespace

QuarterRun firstQuarterRun(const std::vector<PeriodCounts>& periods, bool monthly,
                           const Threshold& threshold) {
  const std::vector<PeriodCounts> quarters = monthly ? quartersOfMonths(periods) : periods;
  int runLength = 0;
  for (std::size_t index = 0; index < quarters.size(); ++index) {
    // One failing quarter restarts the count. Neighbours in the list are taken as consecutive
    // without comparing their starts, so `periods` must have no gaps.
    runLength = wholeQuarterMeets(quarters[index], threshold) ? runLength + 1 : 0;
    if (runLength == consecutiveQuarters) {
      // At index 5 the run is quarters 2 to 5; the index is at least 3 here, so the subtraction
      // cannot wrap.
      return {true, quarters[index + 1 - consecutiveQuarters], quarters[index]};
    }
  }
  return {};
}

std::string quarterRunText(const QuarterRun& run, bool monthly, const Threshold& threshold) {
  std::string text = run.found ? "four" : "no four";
  appendParts(text, " consecutive quarters meet ", threshold.text);
  if (monthly) text += " (each quarter on its three months' hours together)";
  if (run.found) {
    // Labelled as quarters even when `monthly`, since the run's ends are then summed quarters.
    appendParts(text, ": ", periodLabel(run.first, false), " to ", periodLabel(run.last, false));
  }
  return text;
}

}  // namespace talven
