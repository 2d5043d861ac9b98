// What a report's values become in an observation record: each archive
// value judged by its quality code and its range, converted to the unit the
// record holds (knots, hundreds of feet, degrees Fahrenheit, tenths of sky
// cover), rounded half away from zero, and written in its plain form; a
// value missing, suspect, erroneous or out of range is written blank. Each
// value that is not written as the archive gives it leaves a note of the
// rule, with the archive's own text of the field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/record_layouts.h"
#include "import/archive_layout.h"
#include "import/archive_line.h"

namespace talven::import {

// What a quality code says of its value: the archive's codes 2 and 6 are
// suspect, 3 and 7 erroneous, and every other code is accepted.
enum class Quality : std::uint8_t { accepted, suspect, erroneous };
Quality qualityOf(char code);

// The rules that change a value on its way to the record, a log row each.
enum class ValueRule : std::uint8_t { suspect, erroneous, outOfRange, variable, fromLayers };
inline constexpr int valueRuleCount = 5;
std::string_view ruleName(ValueRule rule);

// The unit conversions, each rounded half away from zero.
std::int32_t knotsOf(std::int32_t tenthsOfMetresPerSecond);
std::int32_t hundredsOfFeetOf(std::int32_t metres);
std::int32_t fahrenheitOf(std::int32_t tenthsOfCelsius);
// Tens of degrees, 1-36, north 36, for 1-360 degrees.
std::int32_t directionTensOf(std::int32_t degrees);

// The tenths of a GF1 cover code, each to the top of its range; none for a
// code that gives no cover (partial obscuration, missing) or no code at all.
std::optional<std::int32_t> tenthsOfCoverCode(std::string_view code);
// The tenths of a GD summation state; none for one skipped.
std::optional<std::int32_t> tenthsOfLayerState(char state);

// A value's columns in the record, the ceiling to the opaque cover, as
// observationLayout places them.
inline constexpr int valueColumnsStart = observationPlace(ObservationField::ceiling).offset();
inline constexpr int valueColumnsWidth = surfaceRecordWidth - valueColumnsStart;
using ValueColumns = std::array<char, valueColumnsWidth>;

struct ValueNote {
  ObservationField field = ObservationField::ceiling;
  ValueRule rule = ValueRule::suspect;
  std::array<char, widestFieldText> was{};  // the archive's text of the field
  std::uint8_t wasLength = 0;
  std::string_view wasText() const { return {was.data(), wasLength}; }
};

// At most a note for each of the wind's, the ceiling's and the
// temperature's values, and two for each cover.
inline constexpr int mostNotes = 8;

struct ReportValues {
  ValueColumns columns{};  // blank where missing
  std::array<ValueNote, mostNotes> notes{};
  int noteCount = 0;
};

void convertReport(const ArchiveReport& report, ReportValues& values);

// The record's text of a value field among the value columns.
std::string_view valueText(const ValueColumns& columns, ObservationField field);

}  // namespace talven::import
