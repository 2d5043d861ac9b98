// Cutting an input line into an observation, and laying one out again.
#include "core/surface_record.h"

#include <array>
#include <cstring>

#include "core/integer_field.h"

namespace talven {
namespace {

using Field = ObservationField;

// The integer fields, the date fields, in the order they are cut and laid
// out.
template <typename Record>
auto& integerField(Record& record, int field) {
  const std::array integers{&record.station, &record.year, &record.month, &record.day,
                            &record.hour};
  return *integers[static_cast<std::size_t>(field)];
}

template <Field field>
void placeText(const ObservationText<field>& text, char* columns) {
  std::memcpy(columns + observationPlace(field).offset(), text.data(), text.size());
}

template <Field field>
ObservationText<field> cutText(InputLine& line) {
  return readTextField<observationPlace(field).size()>(line);
}

}  // namespace

void layOutRecord(const SurfaceRecord& record, char* columns) {
  for (int field = 0; field < dateFieldCount; ++field) {
    writeDateField(static_cast<Field>(field), integerField(record, field), columns);
  }
  placeText<Field::ceiling>(record.ceiling, columns);
  placeText<Field::windDirection>(record.windDirection, columns);
  placeText<Field::windSpeed>(record.windSpeed, columns);
  placeText<Field::temperature>(record.temperature, columns);
  placeText<Field::totalCover>(record.totalCover, columns);
  placeText<Field::opaqueCover>(record.opaqueCover, columns);
}

// The field rules, one field after the other, straight into the record in
// hand; the first integer field that fails ends the cut.
std::optional<FieldFault> cutSurfaceRecord(std::string_view characters, SurfaceRecord& record) {
  InputLine line{characters, 0};
  for (int field = 0; field < dateFieldCount; ++field) {
    const int width = observationLayout[static_cast<std::size_t>(field)].width;
    const int start = line.column;
    const IntegerRead read = readIntegerField(line, width);
    if (read.failure) return faultAt(*read.failure, characters, start, width, start + 1);
    integerField(record, field) = read.value;
  }
  record.ceiling = cutText<Field::ceiling>(line);
  record.windDirection = cutText<Field::windDirection>(line);
  record.windSpeed = cutText<Field::windSpeed>(line);
  record.temperature = cutText<Field::temperature>(line);
  record.totalCover = cutText<Field::totalCover>(line);
  record.opaqueCover = cutText<Field::opaqueCover>(line);
  return std::nullopt;
}

}  // namespace talven
