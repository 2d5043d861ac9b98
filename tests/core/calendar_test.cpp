// Two-digit years, real dates and the labels of hours.
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace talven::check {
namespace {

TEST(Calendar, TwoDigitYearsAreFrom1950To2049) {
  EXPECT_EQ(fullYear(50), 1950);
  EXPECT_EQ(fullYear(99), 1999);
  EXPECT_EQ(fullYear(0), 2000);
  EXPECT_EQ(fullYear(49), 2049);
  // A year outside 0 to 99 gives 0, which cannot be mistaken for a result, as real ones start at
  // 1950.
  EXPECT_EQ(fullYear(-1), 0);
  EXPECT_EQ(fullYear(100), 0);
}

TEST(Calendar, OnlyRealDatesHaveADayNumber) {
  // Day 0 is a real day, 1 January 1950, so a date that does not exist gives -1 instead.
  EXPECT_EQ(dayNumber(50, 1, 1), 0);
  EXPECT_EQ(dayNumber(50, 1, 2), 1);
  EXPECT_GT(dayNumber(88, 2, 29), 0);  // 1988 is a leap year
  EXPECT_EQ(dayNumber(89, 2, 29), -1);
  EXPECT_EQ(dayNumber(0, 2, 29), dayNumber(0, 2, 28) + 1);  // and so is 2000
  EXPECT_EQ(dayNumber(89, 2, 30), -1);
  EXPECT_EQ(dayNumber(89, 13, 1), -1);
  EXPECT_EQ(dayNumber(89, 0, 1), -1);
  EXPECT_EQ(dayNumber(89, 4, 31), -1);
  EXPECT_EQ(dayNumber(89, 1, 0), -1);
  EXPECT_EQ(dayNumber(-3, 1, 1), -1);
}

// The text gets its full width first, because writeHourLabel is handed a bare pointer with no
// length.
std::string label(int hour, HourConvention convention) {
  std::string text(hourLabelWidth, ' ');
  writeHourLabel(hour, convention, text.data());
  return text;
}

TEST(Calendar, HoursAreLabelledAsTheFileWritesThem) {
  const int day = dayNumber(89, 3, 4);
  EXPECT_EQ(label(day * 24 + 5, HourConvention::zeroTo23), "1989-03-04 05");
  // The hour number counts from 0 under both conventions; only the label shifts, so 23 becomes 24
  // of the same day.
  EXPECT_EQ(label(day * 24 + 0, HourConvention::oneTo24), "1989-03-04 01");
  EXPECT_EQ(label(day * 24 + 23, HourConvention::oneTo24), "1989-03-04 24");
}

TEST(Calendar, QuartersAndMonthsBeginOnTheirFirstDay) {
  const int may5 = dayNumber(89, 5, 5) * 24 + 7;
  // False asks for the quarter, here from 1 April, and true for the month, from 1 May.
  EXPECT_EQ(periodUnitStart(may5, false), dayNumber(89, 4, 1) * 24);
  EXPECT_EQ(periodUnitStart(may5, true), dayNumber(89, 5, 1) * 24);
  // The quarter after October's starts in the next year.
  EXPECT_EQ(nextPeriodUnitStart(dayNumber(89, 10, 1) * 24, false), dayNumber(90, 1, 1) * 24);
  EXPECT_EQ(nextPeriodUnitStart(dayNumber(88, 2, 1) * 24, true), dayNumber(88, 3, 1) * 24);
}

}  // namespace
}  // namespace talven::check
