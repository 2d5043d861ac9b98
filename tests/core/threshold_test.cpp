// Percentages in tenths from counts, and the threshold test on the counts.
#include "core/threshold.h"

#include <gtest/gtest.h>

namespace talven {
namespace {

// An accepted text becomes a whole number over a power of ten, so no binary fraction enters:
// "92.5" is 925 over 10. Trailing zeros count as decimals, which makes "100.0" 1000 over 10 rather
// than 100 over 1.
TEST(Threshold, ReadsDecimalsExactlyAndRefusesTheRest) {
  struct Case {
    std::string_view text;
    bool accepted;
    std::int64_t scaled, scale;
  };
  for (const Case& c :
       {Case{"90", true, 90, 1}, Case{"92.5", true, 925, 10}, Case{"0", true, 0, 1},
        Case{"100", true, 100, 1}, Case{"100.0", true, 1000, 10},
        Case{"89.999999", true, 89999999, 1000000}, Case{".5", true, 5, 10},
        Case{"100.1", false, 0, 0}, Case{"101", false, 0, 0}, Case{"9x", false, 0, 0},
        Case{"", false, 0, 0}, Case{".", false, 0, 0}, Case{"1.2.3", false, 0, 0},
        Case{"-5", false, 0, 0}, Case{"1.0000001", false, 0, 0},
        Case{"99999999999999999999", false, 0, 0}}) {
    Threshold threshold;
    EXPECT_EQ(parseThreshold(c.text, threshold), c.accepted) << c.text;
    // After a refusal the threshold's contents are left unchecked; the zeros in those rows only
    // fill the table.
    if (c.accepted) {
      EXPECT_EQ(threshold.scaled, c.scaled) << c.text;
      EXPECT_EQ(threshold.scale, c.scale) << c.text;
    }
  }
}

TEST(Threshold, ARefusalSaysWhy) {
  for (const std::string_view text : {"101", "x", "", "1.2.3", "-5", "90,5"}) {
    EXPECT_EQ(thresholdRefusal(text), "is not a number from 0 to 100") << text;
  }
  // The decimals are counted, not weighed: "100.0000000" is refused for its seven zeros although
  // its value is in range.
  for (const std::string_view text : {"90.1234567", "0.00000001", "100.0000000"}) {
    EXPECT_EQ(thresholdRefusal(text),
              "has more than 6 decimals, which the exact test on the counts does not take")
        << text;
  }
}

// The valid hours a quarter still wants: 1,944 of 2,160 reach 90 exactly.
TEST(Threshold, HoursShortAreWhatTheExactTestWants) {
  Threshold ninety;
  ASSERT_TRUE(parseThreshold("90", ninety));
  EXPECT_EQ(hoursShortOf(1944, 2160, ninety), 0);
  EXPECT_EQ(hoursShortOf(1943, 2160, ninety), 1);
  EXPECT_EQ(hoursShortOf(0, 2160, ninety), 1944);
  // Hours beyond the 1,944 wanted give zero, never a negative shortfall.
  EXPECT_EQ(hoursShortOf(2160, 2160, ninety), 0);
  Threshold fine;
  // This share of 2,160 is 1943.0000064 hours, and any fraction asks for one more whole hour.
  ASSERT_TRUE(parseThreshold("89.953704", fine));  // just above 1,943 of 2,160
  EXPECT_EQ(hoursShortOf(1943, 2160, fine), 1);
  EXPECT_EQ(hoursShortOf(1944, 2160, fine), 0);
  // A default threshold acts as 90 percent; 6.3 rounds up to 7, and 7 less 5 leaves 2.
  EXPECT_EQ(hoursShortOf(5, 7, Threshold{}), 2);  // 6.3 hours wanted: 7
}

// 1,944 of Q1's 2,160 hours is 90.0 % exactly; 1,943 shows 90.0 as well
// (89.95 rounded half up) but falls short.
TEST(Threshold, IsJudgedOnTheCountsNotOnTheRoundedFigure) {
  Threshold ninety;
  ASSERT_TRUE(parseThreshold("90", ninety));
  EXPECT_TRUE(meetsThreshold(1944, 2160, ninety));
  EXPECT_FALSE(meetsThreshold(1943, 2160, ninety));
  EXPECT_EQ(percentText(percentTenths(1944, 2160)), "90.0");
  EXPECT_EQ(percentText(percentTenths(1943, 2160)), "90.0");
  Threshold fine;
  // One millionth lower than the value that 1,943 hours miss: 2,160 times this share is
  // 1942.9999848, so 1,943 now suffice.
  ASSERT_TRUE(parseThreshold("89.953703", fine));
  EXPECT_TRUE(meetsThreshold(1943, 2160, fine));
}

// Rounding is to the nearest tenth: 1 of 2,000 is half a tenth and goes up, 1 of 2,001 is just
// under half and goes down. A count one hour short can therefore still show 100.0.
TEST(Threshold, PercentagesRoundHalvesUp) {
  EXPECT_EQ(percentText(percentTenths(1, 2000)), "0.1");  // 0.05 exactly
  EXPECT_EQ(percentText(percentTenths(1, 2001)), "0.0");
  EXPECT_EQ(percentText(percentTenths(2160, 2160)), "100.0");
  EXPECT_EQ(percentText(percentTenths(0, 2160)), "0.0");
  EXPECT_EQ(percentText(percentTenths(2159, 2160)), "100.0");  // 99.954
  EXPECT_EQ(percentText(percentTenths(2157, 2160)), "99.9");
}

}  // namespace
}  // namespace talven
