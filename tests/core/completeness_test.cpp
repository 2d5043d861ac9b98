// The quarter figures of a table of hours and the verdict on them.
#include "core/completeness.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/calendar.h"

namespace talven {
namespace {

// 1989 Q4 and 1990 Q1 in one table: the quarters split at January 1 and
// each field is counted only where its bit is set.
TEST(Completeness, QuartersCountTheirOwnHoursAndEachFieldsBits) {
  const int start = dayNumber(89, 10, 1) * 24;
  const int end = dayNumber(90, 4, 1) * 24;
  std::vector<std::uint8_t> flags(static_cast<std::size_t>(end - start),
                                  hourHasRecord | everyFieldValid);
  flags[0] = hourHasRecord | stabilityFields;                    // no direction, no temperature
  flags[1] = 0;                                                  // no record
  flags[flags.size() - 1] = hourHasRecord | windDirectionValid;  // the last hour of 1990 Q1
  const std::vector<PeriodCounts> periods = countPeriods(flags.data(), start, end, false);
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[0].start, start);
  EXPECT_EQ(periods[0].hours, 2208);
  EXPECT_EQ(periods[0].windDirection, 2206);
  EXPECT_EQ(periods[0].temperature, 2206);
  EXPECT_EQ(periods[0].stability, 2207);
  EXPECT_EQ(periods[0].joint, 2206);
  EXPECT_EQ(periods[1].start, dayNumber(90, 1, 1) * 24);
  EXPECT_EQ(periods[1].hours, 2160);
  EXPECT_EQ(periods[1].windDirection, 2160);
  EXPECT_EQ(periods[1].windSpeed, 2159);
  EXPECT_EQ(periods[1].ceiling, 2159);
  EXPECT_EQ(periods[1].joint, 2159);
  EXPECT_EQ(countPeriods(flags.data(), start, end, true).size(), 6u);
}

// Each judged figure alone can fail a quarter; the ceiling and the cloud
// cover count only through the stability and joint figures.
TEST(Completeness, AQuarterMeetsTheThresholdOnlyWhenEveryJudgedFigureDoes) {
  Threshold ninety;
  ASSERT_TRUE(parseThreshold("90", ninety));
  const PeriodCounts full{0, 100, 100, 100, 100, 100, 100, 100, 100};
  EXPECT_TRUE(periodMeets(full, ninety));
  for (const Figure& figure : figuresOf) {
    PeriodCounts counts = full;
    counts.*figure.valid = 89;
    EXPECT_EQ(periodMeets(counts, ninety), !figure.judged) << figure.name;
  }
  EXPECT_FALSE(everyPeriodMeets({}, ninety));
  EXPECT_FALSE(everyPeriodMeets({full, PeriodCounts{0, 100}}, ninety));
}

}  // namespace
}  // namespace talven
