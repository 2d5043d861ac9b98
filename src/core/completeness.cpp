// Counting a table of hours quarter by quarter, and the verdict on each.
#include "core/completeness.h"

#include "core/calendar.h"

namespace talven {

void addHourToCounts(PeriodCounts& counts, std::uint8_t flags) {
  // All the bits asked for must be set: the stability figure counts an hour only with speed,
  // ceiling and cover valid together. The comparison then adds 0 or 1 to its count.
  const auto has = [flags](std::uint8_t bits) { return (flags & bits) == bits; };
  ++counts.hours;
  counts.windDirection += has(windDirectionValid);
  counts.windSpeed += has(windSpeedValid);
  counts.temperature += has(temperatureValid);
  counts.ceiling += has(ceilingValid);
  counts.cloudCover += has(cloudCoverValid);
  counts.stability += has(stabilityFields);
  counts.joint += has(jointFields);
  counts.calms += isCalm(flags);
  counts.coversFromCeiling += has(coverFromCeiling);
}

std::vector<PeriodCounts> countPeriods(const std::uint8_t* hourFlags, int periodStart,
                                       int periodEnd, bool monthly) {
  std::vector<PeriodCounts> periods;
  // Each unit is counted whole, up to nextPeriodUnitStart, so `periodEnd` has to be the start of a
  // unit; otherwise the last one would read flags past the table's end.
  for (int unitStart = periodStart; unitStart < periodEnd;) {
    const int unitEnd = nextPeriodUnitStart(unitStart, monthly);
    PeriodCounts counts;
    counts.start = unitStart;
    for (int hour = unitStart; hour < unitEnd; ++hour) {
      addHourToCounts(counts, hourFlags[hour - periodStart]);
    }
    periods.push_back(counts);
    unitStart = unitEnd;
  }
  return periods;
}

bool periodMeets(const PeriodCounts& counts, const Threshold& threshold) {
  for (const Figure& figure : figuresOf) {
    if (figure.judged && !meetsThreshold(counts.*figure.valid, counts.hours, threshold)) {
      return false;
    }
  }
  return true;
}

std::string failingFigureNames(const PeriodCounts& counts, const Threshold& threshold) {
  std::string names;
  for (const Figure& figure : figuresOf) {
    // The same test as periodMeets, so the text is empty exactly when that answers true. A low
    // ceiling or cloud cover is not named.
    if (!figure.judged || meetsThreshold(counts.*figure.valid, counts.hours, threshold)) continue;
    if (!names.empty()) names += ", ";
    names += figure.name;
  }
  return names;
}

bool everyPeriodMeets(const std::vector<PeriodCounts>& periods, const Threshold& threshold) {
  // Without this the loop would find nothing failing and pass a table with no quarters.
  if (periods.empty()) return false;
  for (const PeriodCounts& counts : periods) {
    if (!periodMeets(counts, threshold)) return false;
  }
  return true;
}

}  // namespace talven
