// The columns of a line, its date columns laid out again only where they
// are not digits already.
#include "fill/record_columns.h"

#include <algorithm>
#include <cstring>

namespace talven::fill {

bool recordColumnsOf(std::string_view characters, RecordColumns& columns) {
  if (isDigitLine(characters)) {
    std::memcpy(columns.data(), characters.data(), columns.size());
    return false;
  }
  const std::size_t present = std::min(characters.size(), columns.size());
  if (present >= static_cast<std::size_t>(dateColumns) && digitDateColumns(characters.data())) {
    columns.fill(' ');
    std::memcpy(columns.data(), characters.data(), present);
    return false;
  }
  SurfaceRecord record;
  cutSurfaceRecord(characters, record);
  const std::string_view dates = characters.substr(0, std::min<std::size_t>(present, dateColumns));
  if (dates.find(',') != std::string_view::npos) {
    // A comma ended a date field early: the text fields stand elsewhere.
    layOutRecord(record, columns.data());
    return true;
  }
  columns.fill(' ');
  std::memcpy(columns.data(), characters.data(), present);
  // A negative station, as I5 writes it, is laid out as it stood.
  const RecordColumns asTheyStood = columns;
  writeStationColumns(record.station, columns.data());
  writeDateColumns(record.year, record.month, record.day, record.hour, columns.data());
  return columns != asTheyStood;
}

}  // namespace talven::fill
