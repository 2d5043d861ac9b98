// The compressed surface record: one hourly observation, one line of the
// input file, in the columns of observationLayout (record_layouts.h): five
// integer fields, the station and the date (the year in two digits), then
// six text fields, the ceiling, the wind direction and speed, the
// temperature, the total and the opaque cover.
//
// A text field is missing when all its columns are blank. The integer
// fields have no missing state: an all-blank one reads 0.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/field_fault.h"
#include "core/integer_field.h"
#include "core/record_layouts.h"
#include "core/text_field.h"

namespace talven {

// The text of an observation's field, as wide as its columns.
template <ObservationField field>
using ObservationText = FixedText<observationPlace(field).size()>;

// A text field's characters as they stand in a line of record columns.
template <ObservationField field>
ObservationText<field> observationTextAt(const char* recordColumns) {
  ObservationText<field> text;
  std::memcpy(text.data(), recordColumns + observationPlace(field).offset(), text.size());
  return text;
}

struct SurfaceRecord {
  std::int32_t station = 0;                                          // station number
  std::int32_t year = 0;                                             // two-digit year
  std::int32_t month = 0;                                            // 1-based month
  std::int32_t day = 0;                                              // 1-based day of the month
  std::int32_t hour = 0;                                             // hour of the observation
  ObservationText<ObservationField::ceiling> ceiling{};              // compared only as text
  ObservationText<ObservationField::windDirection> windDirection{};  // carried over unchanged
  ObservationText<ObservationField::windSpeed> windSpeed{};          // a whole number
  ObservationText<ObservationField::temperature> temperature{};  // a whole number, maybe negative
  ObservationText<ObservationField::totalCover> totalCover{};    // total cloud cover
  ObservationText<ObservationField::opaqueCover> opaqueCover{};  // opaque cloud cover
};

// Whether the eight characters from `from` on are all decimal digits,
// tested together: a byte is a digit when its high half is 3 and stays 3
// once 6 is added to it. A byte of 0xFA or more carries into the next one
// as 6 is added, but it fails the test itself, and so does the whole.
inline bool eightDigits(const char* from) {
  std::uint64_t bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  constexpr std::uint64_t highHalves = 0xF0F0F0F0F0F0F0F0;
  const std::uint64_t carried = (bytes + 0x0606060606060606) & highHalves;
  return ((bytes & highHalves) | (carried >> 4)) == 0x3333333333333333;
}

// Whether the date columns of a whole line are all decimal digits, as on
// nearly every line. Such columns read as the numbers they spell, and I5.5
// and I2.2 write those numbers back as the very same digits, so wherever
// the date columns are laid out again they can be copied as they stand.
inline bool digitDateColumns(const char* columns) {
  return eightDigits(columns) && eightDigits(columns + dateColumns - 8);
}

// The record as its 28 columns stand once laid out again: the date
// fields as I5.5 and I2.2 write them (asterisks where a value does not
// fit), the text fields as they are. Both options show a record only
// through these columns, and a line whose date columns are digits is its
// own record columns.
using RecordColumns = std::array<char, surfaceRecordWidth>;
void layOutRecord(const SurfaceRecord& record, char* columns);

// A field's columns among a line's record columns.
constexpr std::string_view fieldColumns(const char* recordColumns, ObservationField field) {
  const FieldPlace& place = observationPlace(field);
  return {recordColumns + place.offset(), place.size()};
}

// A date field's value in its columns, as I2.2 (I5.5 for the station)
// writes it: the form of layOutRecord.
inline void writeDateField(ObservationField field, std::int32_t value, char* recordColumns) {
  const FieldPlace& place = observationPlace(field);
  writeIntegerField(value, place.width, place.width, recordColumns + place.offset());
}

// The year (two digits), month, day and hour in their columns, as I2.2
// writes them.
inline void writeDateColumns(std::int32_t year, std::int32_t month, std::int32_t day,
                             std::int32_t hour, char* recordColumns) {
  writeDateField(ObservationField::year, year, recordColumns);
  writeDateField(ObservationField::month, month, recordColumns);
  writeDateField(ObservationField::day, day, recordColumns);
  writeDateField(ObservationField::hour, hour, recordColumns);
}

// Whether a station's number is its columns' width of digits, I5.5's form.
inline constexpr int stationWidth = observationPlace(ObservationField::station).width;
constexpr bool stationFillsItsColumns(std::int32_t station) {
  return station >= 0 && station < powersOfTen[static_cast<std::size_t>(stationWidth)];
}

// The station in its columns: I5.5 where the number fits, else I5 (a
// negative one), so that they read back as the number.
inline void writeStationColumns(std::int32_t station, char* recordColumns) {
  const FieldPlace& place = observationPlace(ObservationField::station);
  writeIntegerField(station, place.width, stationFillsItsColumns(station) ? place.width : 1,
                    recordColumns + place.offset());
}

// Whether the line is whole (28 characters or more) with digits in its date
// columns: its first 28 characters are then its record columns as they
// stand.
inline bool isDigitLine(std::string_view characters) {
  return characters.size() >= static_cast<std::size_t>(surfaceRecordWidth) &&
         digitDateColumns(characters.data());
}

// Cuts one line's characters into `record` by the field rules, an integer
// field (Iw) or a text field (Aw) as wide as each field of the layout, in
// its order. A line shorter than the layout reads as if filled with
// blanks; columns past the last field have no effect. Gives the fault of
// the first integer field that does not read, in columns of the line; the
// fields before it are stored.
std::optional<FieldFault> cutSurfaceRecord(std::string_view characters, SurfaceRecord& record);

}  // namespace talven
