// Runs of lines of one station and month. Nearly every line of a file is a
// digit line of the station, year and month of the line before it: its
// station and month need no reading again, only its day and hour, and
// that day is real when it is a day of that month.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/record_layouts.h"
#include "core/surface_record.h"

namespace talven {

struct KnownMonth {
  bool known = false;
  std::uint64_t head = 0, tail = 0;  // monthHead and monthTail of the month's lines
  int firstDay = 0;                  // the day number of the month's first day
  int days = 0;                      // the days of the month
  std::int32_t station = 0;          // the station of its lines
  std::int32_t year = 0;             // their two-digit year
};

inline std::uint64_t eightBytesAt(const char* from) {
  std::uint64_t bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  return bytes;
}

// The station, year and month columns, taken as two overlapping words:
// the first eight, and the eight that end with the month's last.
inline constexpr int monthTailOffset = observationPlace(ObservationField::month).end() - 8;
static_assert(monthTailOffset >= 0 && monthTailOffset <= 8);

// Remembers the station and month of a digit line whose record, cut by the
// rules, has a real date.
void rememberMonth(KnownMonth& known, std::string_view characters, const SurfaceRecord& record);

// Whether the line is a digit line of the known station and month with a
// day of that month and an hour 0-24; gives that day's number and the hour.
// Station, year and month columns equal to the month's are its digits, so
// only the day's and the hour's need a test.
inline bool inKnownMonth(const KnownMonth& known, std::string_view characters, int& dayNumber,
                         int& hour) {
  const char* columns = characters.data();
  if (!known.known || characters.size() < static_cast<std::size_t>(surfaceRecordWidth) ||
      eightBytesAt(columns) != known.head ||
      eightBytesAt(columns + monthTailOffset) != known.tail) {
    return false;
  }
  const auto digit = [columns](ObservationField field, int column) {
    return static_cast<unsigned>(columns[observationPlace(field).offset() + column] - '0');
  };
  static_assert(observationPlace(ObservationField::day).width == 2 &&
                observationPlace(ObservationField::hour).width == 2);
  const unsigned dayTens = digit(ObservationField::day, 0),
                 dayUnits = digit(ObservationField::day, 1),
                 hourTens = digit(ObservationField::hour, 0),
                 hourUnits = digit(ObservationField::hour, 1);
  if (dayTens > 9 || dayUnits > 9 || hourTens > 9 || hourUnits > 9) return false;
  const int day = static_cast<int>(dayTens * 10 + dayUnits);
  hour = static_cast<int>(hourTens * 10 + hourUnits);
  if (day < 1 || day > known.days || hour > 24) return false;
  dayNumber = known.firstDay + day - 1;
  return true;
}

// Where a line's record stands in time: its station, the day number of
// its date and its hour as written.
struct RecordDay {
  std::int32_t station = 0;
  int dayNumber = 0;
  std::int32_t hour = 0;
};

// Whether the line's date columns read by the rules and give a real date
// and an hour 0-24: the month of the line before, known, takes a digit
// line of that month the short way; any other line is cut by the rules,
// and a digit line of a real date becomes the known month.
bool readRecordDay(KnownMonth& known, std::string_view characters, RecordDay& record);

}  // namespace talven
