// Where a line's record stands in time: its station, date and hour read by
// the field rules (straight from the digits for a line whose date columns
// are digits, as nearly all are), and its place on the line of hours.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/surface_record.h"

namespace talven::fill {

// The hours from 1950-01-01 00 on: a record's place is its day (from
// 1950-01-01) times 24 plus its hour as written, 0-24, so that hour 24 of
// a day and hour 0 of the next share a place, and a file counting its
// hours 1-24 stands one place later than its true hours.
inline constexpr int calendarDays = 36525;  // 1950-01-01 to 2049-12-31
inline constexpr int hourPlaces = calendarDays * 24 + 1;
// Hour 24 of 2049-12-31 in a file of hours 0-23: past the calendar.
inline constexpr int placePastCalendar = hourPlaces - 1;

struct RecordDate {
  std::int32_t station = 0, year = 0, month = 0, day = 0, hour = 0;
};

// The last month met, so that the next line of the same month is placed
// without the calendar.
struct MonthCache {
  std::int32_t year = -1, month = -1;
  int firstDay = -1;  // day number of the month's first day; -1: no such month
  int days = 0;
};

// Reads columns 1-13 of a line; false when a field there does not read.
bool readRecordDate(std::string_view characters, RecordDate& date);

// The record's place, or -1 for an impossible date (no such day, an hour
// outside 0-24).
int hourPlaceOf(MonthCache& cache, const RecordDate& date);

// Whether a comma in columns 1-13 moves the text fields away from columns
// 14-28 (the field rules let a comma end an integer field early).
bool commaInDateColumns(std::string_view characters);

// The line's 28 record columns with its text fields in columns 14-28: its
// own characters, filled with blanks, or, when a comma moves its fields,
// the record laid out again from the fields the rules cut.
void recordColumnsOf(std::string_view characters, RecordColumns& columns);

}  // namespace talven::fill
