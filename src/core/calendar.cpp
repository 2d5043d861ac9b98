// Calendar arithmetic through std::chrono's civil calendar.
#include "core/calendar.h"

namespace talven {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Fills from the right, so 5 in width 2 gives "05". Exactly `width` characters are written, with
// no terminator, and higher digits that do not fit are dropped.
void writeDigits(int value, int width, char* out) {
  for (int index = width - 1; index >= 0; --index, value /= 10) {
    out[index] = static_cast<char>('0' + value % 10);
  }
}

// The first day of the quarter (or month) of a date.
year_month_day unitStartDate(const year_month_day& date, bool monthly) {
  const unsigned monthNumber = static_cast<unsigned>(date.month());
  // Integer division drops the month's place within its quarter: August gives (8 - 1) / 3 * 3 + 1
  // = 7, July.
  const unsigned first = monthly ? monthNumber : (monthNumber - 1) / 3 * 3 + 1;
  return year_month_day{date.year(), month{first}, day{1}};
}

}  // namespace

int hoursSinceStart(const year_month_day& date) {
  return static_cast<int>((sys_days{date} - firstCalendarDay).count()) * 24;
}

bool parseYears(std::string_view text, int& firstYear, int& lastYear) {
  const auto yearOf = [](std::string_view digits, int& year) {
    if (digits.size() != 4) return false;
    year = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      year = year * 10 + (c - '0');
    }
    return year >= 1950 && year <= 2049;
  };
  // The first dash splits the text; a second one falls in the last year's part and fails its digit
  // test.
  const std::size_t dash = text.find('-');
  // Both years are read into locals, so a refused text leaves the caller's values as they were.
  int first = 0;
  int last = 0;
  if (dash == std::string_view::npos || !yearOf(text.substr(0, dash), first) ||
      !yearOf(text.substr(dash + 1), last) || first > last) {
    return false;
  }
  firstYear = first;
  lastYear = last;
  return true;
}

int daysInMonth(std::int32_t twoDigitYear, std::int32_t monthNumber) {
  const int fullYearNumber = fullYear(twoDigitYear);
  if (fullYearNumber == 0 || monthNumber < 1 || monthNumber > 12) return 0;
  // The calendar finds the last day itself, leap years included: year 0 is 2000, whose February
  // gives 29.
  const std::chrono::year_month_day_last last{
      year{fullYearNumber}, std::chrono::month_day_last{month{static_cast<unsigned>(monthNumber)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

int dayNumber(std::int32_t twoDigitYear, std::int32_t monthNumber, std::int32_t dayOfMonth) {
  const int fullYearNumber = fullYear(twoDigitYear);
  // The ranges are tested while the numbers are still signed, ahead of the casts to unsigned
  // below.
  if (fullYearNumber == 0 || monthNumber < 1 || monthNumber > 12 || dayOfMonth < 1 ||
      dayOfMonth > 31) {
    return -1;
  }
  const year_month_day date{year{fullYearNumber}, month{static_cast<unsigned>(monthNumber)},
                            day{static_cast<unsigned>(dayOfMonth)}};
  // A day such as February 30 passes the ranges above; without this test the conversion to days
  // would carry it into March.
  if (!date.ok()) return -1;
  return static_cast<int>((sys_days{date} - firstCalendarDay).count());
}

// The inverse of `dayNumber` for real dates: day 0 is 1950-01-01.
year_month_day dateOfDay(int dayNumber) {
  return year_month_day{firstCalendarDay + std::chrono::days{dayNumber}};
}

void writeDateLabel(const year_month_day& date, char* out) {
  writeDigits(static_cast<int>(date.year()), 4, out);
  out[4] = '-';
  writeDigits(static_cast<int>(static_cast<unsigned>(date.month())), 2, out + 5);
  out[7] = '-';
  writeDigits(static_cast<int>(static_cast<unsigned>(date.day())), 2, out + 8);
}

void writeHourLabel(int trueHourNumber, HourConvention convention, char* out) {
  int dayIndex = trueHourNumber / 24;
  int hour = trueHourNumber % 24;
  // The day was taken before this step, so true hour 23 is labelled "1950-01-01 24" and not hour 0
  // of the next day.
  if (convention == HourConvention::oneTo24) ++hour;
  writeDateLabel(dateOfDay(dayIndex), out);
  out[10] = ' ';
  writeDigits(hour, 2, out + 11);
}

int periodUnitStart(int trueHourNumber, bool monthly) {
  return hoursSinceStart(unitStartDate(dateOfDay(trueHourNumber / 24), monthly));
}

// `unitStart` must be a unit's first hour, as `periodUnitStart` gives it: three months are added
// to whatever month it falls in.
int nextPeriodUnitStart(int unitStart, bool monthly) {
  const year_month_day start = dateOfDay(unitStart / 24);
  // Adding months to a year and month carries into the next year, so the quarter starting in
  // October 1989 is followed by January 1990.
  const auto next =
      std::chrono::year_month{start.year(), start.month()} + std::chrono::months{monthly ? 1 : 3};
  return hoursSinceStart(year_month_day{next.year(), next.month(), day{1}});
}

}  // namespace talven
