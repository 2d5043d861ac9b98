// Dates and hours of the observations, with the calendar of std::chrono.
//
// A record's two-digit year is 1950-1999 for 50-99 and 2000-2049 for
// 00-49. Its hour is 0-23, 24 standing for hour 0 of the next day; a file
// that has hour 24 and no hour 0 counts its hours 1-24 instead, hour h
// being the h-th hour of its own day. Both readings put every hour of a
// file on one line of hours numbered from 1950-01-01 00, the 1-24 reading
// one place later than the other: `hourIndex` (days since 1950-01-01
// times 24, plus the hour as written) serves both, and which one the file
// uses is decided once the whole file has been read.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace talven {

inline constexpr std::chrono::sys_days firstCalendarDay =
    std::chrono::year_month_day{std::chrono::year{1950}, std::chrono::January, std::chrono::day{1}};

// Hours from 1950-01-01 00 through the end of 2050: the last record of
// 2049-12-31 hour 24 falls in 2050, and the chart shows whole years.
inline constexpr int calendarDays = 36890;
inline constexpr int calendarHours = calendarDays * 24 + 24;

// 1950-2049 for a two-digit year; 0 for any other field value.
constexpr int fullYear(std::int32_t twoDigitYear) {
  if (twoDigitYear < 0 || twoDigitYear > 99) return 0;
  return twoDigitYear >= 50 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

// Calendar years as a person gives them (--years A-B): both from 1950 to
// 2049, the first no later than the second.
bool parseYears(std::string_view text, int& firstYear, int& lastYear);

// Days since 1950-01-01 of a real calendar date, or -1.
int dayNumber(std::int32_t twoDigitYear, std::int32_t month, std::int32_t day);

// The days of a month of a two-digit year, or 0 for no such month.
int daysInMonth(std::int32_t twoDigitYear, std::int32_t month);

// The date of a day number.
std::chrono::year_month_day dateOfDay(int dayNumber);

// The true hour of a date's hour 0.
int hoursSinceStart(const std::chrono::year_month_day& date);

enum class HourConvention : std::uint8_t { zeroTo23, oneTo24 };

// A station's hours are read 1-24 when its records have an hour 24 and no
// hour 0, and 0-23 otherwise.
constexpr HourConvention conventionOf(bool hourZeroSeen, bool hour24Seen) {
  return hour24Seen && !hourZeroSeen ? HourConvention::oneTo24 : HourConvention::zeroTo23;
}

// The hour index of 2050-01-01 00: no two-digit year reaches it, so in the
// 0-23 reading hour 24 of 2049-12-31 is no hour of the calendar; in the
// 1-24 reading it is that day's last hour, and stands at this index.
inline constexpr int indexOf2050 = 36525 * 24;

// The hour index of a record of day `dayNumber` (-1 for no such date) and
// `hour` as written, or -1 for an impossible date: no such date, an hour
// outside 0-24, or an hour past 2049-12-31 in the station's reading.
constexpr int recordHourIndex(int dayNumber, std::int32_t hour, HourConvention convention) {
  if (dayNumber < 0 || hour < 0 || hour > 24) return -1;
  const int index = dayNumber * 24 + hour;
  if (index > indexOf2050 || (index == indexOf2050 && convention == HourConvention::zeroTo23)) {
    return -1;
  }
  return index;
}

// Where a file's hour h of day d stands on the line of true hours, which
// count from 1950-01-01 00 in the 0-23 reading.
constexpr int trueHour(int hourIndex, HourConvention convention) {
  return convention == HourConvention::oneTo24 ? hourIndex - 1 : hourIndex;
}
constexpr int indexOfTrueHour(int hour, HourConvention convention) {
  return convention == HourConvention::oneTo24 ? hour + 1 : hour;
}

// A true hour as the file would write it: "1989-03-04 05", the hour 1-24
// in the 1-24 reading. `out` holds 13 characters.
void writeHourLabel(int trueHourNumber, HourConvention convention, char* out);
inline constexpr int hourLabelWidth = 13;

// "1989-03-04".
void writeDateLabel(const std::chrono::year_month_day& date, char* out);
inline constexpr int dateLabelWidth = 10;

// The first true hour of the calendar quarter (or month) of a true hour,
// and the first true hour of the next one.
int periodUnitStart(int trueHourNumber, bool monthly);
int nextPeriodUnitStart(int unitStart, bool monthly);

}  // namespace talven
