// The four-consecutive-quarters test over quarters and over months.
#include "core/quarter_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar.h"

namespace talven {
namespace {

// Consecutive periods from 1989's first, each fully valid ('+') or with
// no valid hour ('-').
std::vector<PeriodCounts> periodsOf(std::string_view marks, bool monthly) {
  std::vector<PeriodCounts> periods;
  int start = dayNumber(89, 1, 1) * 24;
  for (const char mark : marks) {
    PeriodCounts counts;
    counts.start = start;
    start = nextPeriodUnitStart(start, monthly);
    counts.hours = start - counts.start;
    if (mark == '+') {
      for (const Figure& figure : figuresOf) counts.*figure.valid = counts.hours;
    }
    periods.push_back(counts);
  }
  return periods;
}

TEST(QuarterRun, TheFirstRunOfFourIsNamed) {
  Threshold ninety;
  ASSERT_TRUE(parseThreshold("90", ninety));
  const struct {
    std::string_view quarters;
    std::string_view text;
  } cases[] = {
      {"", "no four consecutive quarters meet 90"},
      {"+++", "no four consecutive quarters meet 90"},
      {"+++-+++", "no four consecutive quarters meet 90"},
      {"++++", "four consecutive quarters meet 90: 1989 Q1 to 1989 Q4"},
      {"-+-++++++", "four consecutive quarters meet 90: 1989 Q4 to 1990 Q3"},
      // A year with no record between two whole ones.
      {"++++----++++", "four consecutive quarters meet 90: 1989 Q1 to 1989 Q4"},
      {"++-----+++++", "four consecutive quarters meet 90: 1990 Q4 to 1991 Q3"},
  };
  for (const auto& [quarters, text] : cases) {
    EXPECT_EQ(
        quarterRunText(firstQuarterRun(periodsOf(quarters, false), false, ninety), false, ninety),
        text)
        << quarters;
  }
}

// Each quarter is judged on its three months together: one month short
// does not fail a quarter its other months carry, and a quarter of
// months begun mid-way meets nothing.
TEST(QuarterRun, MonthsAreJudgedAsTheirQuarters) {
  Threshold ninety;
  ASSERT_TRUE(parseThreshold("90", ninety));
  std::vector<PeriodCounts> months = periodsOf("++++++++++++", true);
  months[1].joint = months[1].hours * 8 / 10;  // 80 % of February, 93 % of the quarter
  const QuarterRun run = firstQuarterRun(months, true, ninety);
  EXPECT_EQ(quarterRunText(run, true, ninety),
            "four consecutive quarters meet 90 (each quarter on its three months' hours "
            "together): 1989 Q1 to 1989 Q4");
  EXPECT_EQ(run.first.hours, 2160);
  EXPECT_EQ(run.first.joint, 2160 - (672 - 672 * 8 / 10));
  months.erase(months.begin());
  EXPECT_FALSE(firstQuarterRun(months, true, ninety).found);
}

}  // namespace
}  // namespace talven
