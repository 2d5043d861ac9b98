// Dates by the field rules, with a short way for digit columns.
#include "fill/record_date.h"

#include <algorithm>
#include <cstring>

#include "core/calendar.h"

namespace talven::fill {
namespace {

// Reads a line's date columns, places the record on the line of hours and lays out its record
// columns. Lines of digits are converted or copied directly, and the slower cutting by the field
// rules serves the rest. A date that read goes on to hourPlaceOf, whose cache carries the month
// from call to call.
int digitsAt(const char* columns, int count) {
  int value = 0;
  for (int index = 0; index < count; ++index) value = value * 10 + (columns[index] - '0');
  return value;
}

}  // namespace

bool readRecordDate(std::string_view characters, RecordDate& date) {
  // The length is tested first, since digitDateColumns gets a bare pointer without the line's end.
  if (characters.size() >= static_cast<std::size_t>(dateColumns) &&
      digitDateColumns(characters.data())) {
    const char* columns = characters.data();
    date = {digitsAt(columns, 5), digitsAt(columns + 5, 2), digitsAt(columns + 7, 2),
            digitsAt(columns + 9, 2), digitsAt(columns + 11, 2)};
    return true;
  }
  SurfaceRecord record;
  if (cutSurfaceRecord(characters, record)) return false;
  date = {record.station, record.year, record.month, record.day, record.hour};
  return true;
}

int hourPlaceOf(MonthCache& cache, const RecordDate& date) {
  // An impossible month is kept too: its negative firstDay turns away later lines of that month
  // without the calendar.
  if (date.year != cache.year || date.month != cache.month) {
    cache.year = date.year;
    cache.month = date.month;
    cache.firstDay = check::dayNumber(date.year, date.month, 1);
    cache.days = check::daysInMonth(date.year, date.month);
  }
  if (cache.firstDay < 0 || date.day < 1 || date.day > cache.days || date.hour < 0 ||
      date.hour > 24) {
    return -1;
  }
  // With firstDay 31, day 2 and hour 5: (31 + 2 - 1) * 24 + 5 = 773.
  return (cache.firstDay + date.day - 1) * 24 + date.hour;
}

bool commaInDateColumns(std::string_view characters) {
  const std::string_view columns =
      characters.substr(0, std::min<std::size_t>(characters.size(), dateColumns));
  return columns.find(',') != std::string_view::npos;
}

void recordColumnsOf(std::string_view characters, RecordColumns& columns) {
  if (isDigitLine(characters)) {
    std::memcpy(columns.data(), characters.data(), columns.size());
    return;
  }
  if (commaInDateColumns(characters)) {
    SurfaceRecord record;
    cutSurfaceRecord(characters, record);
    layOutRecord(record, columns.data());
    return;
  }
  // Blanks go in first, so a line of 20 characters leaves the last 8 columns blank.
  columns.fill(' ');
  std::memcpy(columns.data(), characters.data(),
              std::min<std::size_t>(characters.size(), columns.size()));
}

}  // namespace talven::fill
