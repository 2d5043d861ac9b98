// Cutting an input line into an observation, and laying one out again.
#include "core/surface_record.h"

#include <cstring>

#include "core/integer_field.h"

namespace talven {
namespace {

// The six text fields back in their columns 14-28, at `textColumns`.
void placeTextColumns(const SurfaceRecord& record, char* textColumns) {
  std::memcpy(textColumns, record.ceiling.data(), 3);
  std::memcpy(textColumns + 3, record.windDirection.data(), 2);
  std::memcpy(textColumns + 5, record.windSpeed.data(), 3);
  std::memcpy(textColumns + 8, record.temperature.data(), 3);
  std::memcpy(textColumns + 11, record.totalCover.data(), 2);
  std::memcpy(textColumns + 13, record.opaqueCover.data(), 2);
}

}  // namespace

void layOutRecord(const SurfaceRecord& record, char* columns) {
  writeIntegerField(record.station, 5, 5, columns);
  writeIntegerField(record.year, 2, 2, columns + 5);
  writeIntegerField(record.month, 2, 2, columns + 7);
  writeIntegerField(record.day, 2, 2, columns + 9);
  writeIntegerField(record.hour, 2, 2, columns + 11);
  placeTextColumns(record, columns + dateColumns);
}

// The field rules, one field after the other, straight into the record in
// hand; the first integer field that fails ends the cut.
std::optional<FieldFault> cutSurfaceRecord(std::string_view characters, SurfaceRecord& record) {
  InputLine line{characters, 0};
  constexpr int widths[] = {5, 2, 2, 2, 2};
  std::int32_t* const integers[] = {&record.station, &record.year, &record.month, &record.day,
                                    &record.hour};
  for (int field = 0; field < 5; ++field) {
    const int start = line.column;
    const IntegerRead read = readIntegerField(line, widths[field]);
    if (read.failure) {
      return faultAt(*read.failure, characters, start, widths[field], start + 1);
    }
    *integers[field] = read.value;
  }
  record.ceiling = readTextField<3>(line);
  record.windDirection = readTextField<2>(line);
  record.windSpeed = readTextField<3>(line);
  record.temperature = readTextField<3>(line);
  record.totalCover = readTextField<2>(line);
  record.opaqueCover = readTextField<2>(line);
  return std::nullopt;
}

}  // namespace talven
