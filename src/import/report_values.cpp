// The value rules, one function a field.
#include "import/report_values.h"

#include <algorithm>
#include <cstring>

#include "core/plain_value.h"

namespace talven::import {
namespace {

// Turns one archive report into the value columns of an observation record, with notes on values
// refused or derived. convertReport blanks the columns, resets the note count and hands one
// Converting to a converter for each group of fields. For ceiling, wind and temperature the
// missing code is tested first, then the quality, then the range, and a value is written only when
// all pass, so whatever is refused stays blank. Cover has its own path, with the layers as a
// fallback. The conversions work in whole numbers, and valueText reads the columns back by the
// offsets used to write them.
std::int32_t numberOf(std::string_view text) {
  std::int32_t value = 0;
  for (const char character : text) {
    if (character >= '0' && character <= '9') value = value * 10 + (character - '0');
  }
  return !text.empty() && text[0] == '-' ? -value : value;
}

// `numerator / denominator` rounded half away from zero; the denominator
// is positive.
std::int32_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
  // Doubling both sides adds the half without a fraction: 5 / 10 becomes (10 + 10) / 20 = 1, and 4
  // / 10 becomes 18 / 20 = 0. The sign is put back afterwards, so -5 / 10 gives -1.
  const std::int64_t magnitude =
      (2 * (numerator < 0 ? -numerator : numerator) + denominator) / (2 * denominator);
  return static_cast<std::int32_t>(numerator < 0 ? -magnitude : magnitude);
}

// What the converters of one report share. Both members are references, so it must not outlive the
// report or the values it was made from.
struct Converting {
  const ArchiveReport& report;
  ReportValues& values;

  char* columnsOf(ObservationField field) {
    // A field's offset counts from the start of the whole record, while the columns begin at the
    // ceiling; a field placed before the ceiling would point outside the array.
    return values.columns.data() + observationPlace(field).offset() - valueColumnsStart;
  }
  void write(ObservationField field, std::int32_t value) {
    writePlainValue(field, value, columnsOf(field));
  }
  void writeText(ObservationField field, std::string_view text) {
    // Copies the text as it is, with no padding and no test of its length, so it must fit the
    // field.
    std::memcpy(columnsOf(field), text.data(), text.size());
  }
  void note(ObservationField field, ValueRule rule, std::string_view was) {
    // The index is not tested. The converters leave seven notes at most: one each for ceiling,
    // speed, direction, temperature and opaque cover, and two for total cover. A new rule that
    // adds a note has to keep within mostNotes.
    ValueNote& note = values.notes[static_cast<std::size_t>(values.noteCount++)];
    note.field = field;
    note.rule = rule;
    note.wasLength = static_cast<std::uint8_t>(std::min(was.size(), note.was.size()));
    std::copy_n(was.data(), note.wasLength, note.was.data());
  }
  // Whether a value given is accepted by its quality code; a note when not.
  bool accepted(ObservationField field, std::string_view text, char code) {
    // Callers rule out the missing code before they ask, so a missing value leaves no note
    // whatever its quality code says.
    const Quality quality = qualityOf(code);
    if (quality == Quality::accepted) return true;
    note(field, quality == Quality::suspect ? ValueRule::suspect : ValueRule::erroneous, text);
    return false;
  }
  bool inRange(ObservationField field, std::string_view text, std::int32_t lowest,
               std::int32_t highest) {
    // Both bounds are included and are in the archive's own units, since the test comes before any
    // conversion.
    const std::int32_t value = numberOf(text);
    if (value >= lowest && value <= highest) return true;
    note(field, ValueRule::outOfRange, text);
    return false;
  }
};

constexpr std::string_view missingSpeed = "9999";
constexpr std::string_view calmSpeed = "0000";
constexpr std::string_view missingDirection = "999";

void convertWind(Converting& converting) {
  const ArchiveReport& report = converting.report;
  const std::string_view speed = report.windSpeed;
  const std::string_view direction = report.windDirection;
  bool speedGiven = false;
  // The order of the tests matters because the later two leave a note when they fail: the first
  // failure ends the chain, so a speed gets one note at most.
  if (speed != missingSpeed &&
      converting.accepted(ObservationField::windSpeed, speed, report.windSpeedQuality) &&
      converting.inRange(ObservationField::windSpeed, speed, 0, 900)) {
    speedGiven = true;
    converting.write(ObservationField::windSpeed, knotsOf(numberOf(speed)));
  }
  // A calm is a speed of nothing, whatever the type and the direction say.
  if (speedGiven && speed == calmSpeed) {
    converting.write(ObservationField::windDirection, 0);
    return;
  }
  if (direction == missingDirection) {
    // A missing direction is normally left blank without a note. It is noted as variable only when
    // the report also gives a speed, even one that was refused above.
    if (report.windType == 'V' && speed != missingSpeed) {
      converting.note(ObservationField::windDirection, ValueRule::variable, direction);
    }
    return;
  }
  if (converting.accepted(ObservationField::windDirection, direction,
                          report.windDirectionQuality) &&
      converting.inRange(ObservationField::windDirection, direction, 1, 360)) {
    converting.write(ObservationField::windDirection, directionTensOf(numberOf(direction)));
  }
}

void convertCeiling(Converting& converting) {
  const std::string_view ceiling = converting.report.ceiling;
  if (ceiling == "99999" ||
      !converting.accepted(ObservationField::ceiling, ceiling, converting.report.ceilingQuality) ||
      !converting.inRange(ObservationField::ceiling, ceiling, 0, 22000)) {
    return;
  }
  const std::int32_t metres = numberOf(ceiling);
  // 22000 is both the top of the accepted range and the code for an unlimited ceiling, so it is
  // written as text and not converted to feet.
  if (metres == 22000) {
    converting.writeText(ObservationField::ceiling, unlimitedCeilingText);
  } else {
    converting.write(ObservationField::ceiling, hundredsOfFeetOf(metres));
  }
}

void convertTemperature(Converting& converting) {
  const std::string_view temperature = converting.report.temperature;
  if (temperature == "+9999" ||
      !converting.accepted(ObservationField::temperature, temperature,
                           converting.report.temperatureQuality) ||
      !converting.inRange(ObservationField::temperature, temperature, -932, 618)) {
    return;
  }
  const std::int32_t fahrenheit = fahrenheitOf(numberOf(temperature));
  // Three columns hold -99 at the lowest.
  if (fahrenheit < -99) {
    converting.note(ObservationField::temperature, ValueRule::outOfRange, temperature);
    return;
  }
  converting.write(ObservationField::temperature, fahrenheit);
}

// A cover code as written: its tenths, missing, or no cover code at all.
enum class CodeReading : std::uint8_t { tenths, missing, unknown };

CodeReading readCoverCode(std::string_view code, std::int32_t& tenths) {
  // These two have to be caught first. tenthsOfCoverCode gives nothing for them either, and they
  // would then be noted as out of range where the layers should be tried.
  if (code == "10" || code == "99") return CodeReading::missing;
  const std::optional<std::int32_t> read = tenthsOfCoverCode(code);
  if (!read) return CodeReading::unknown;
  tenths = *read;
  return CodeReading::tenths;
}

// The largest summation state of the layers whose state is accepted.
void coverFromLayers(Converting& converting) {
  std::optional<std::int32_t> largest;
  std::string_view decidingLayer;
  for (const std::string_view layer : converting.report.layers) {
    if (layer.empty()) continue;
    const std::string_view characters = layer.substr(groupIdentifierWidth);
    const std::optional<std::int32_t> tenths = tenthsOfLayerState(characters[layerStateAt]);
    // A layer with no usable state or a refused quality is passed over without a note of its own.
    if (!tenths || qualityOf(characters[layerQualityAt]) != Quality::accepted) continue;
    // The states are running totals, so the largest is taken and they are not added up. States 2,
    // 3 and 1 stand for 5, 9 and 3 tenths: 9 is written and the second layer is noted. On a tie
    // the earlier layer stays.
    if (!largest || *tenths > *largest) {
      largest = tenths;
      decidingLayer = layer.substr(0, groupIdentifierWidth + layerShownWidth);
    }
  }
  if (!largest) return;
  converting.write(ObservationField::totalCover, *largest);
  converting.note(ObservationField::totalCover, ValueRule::fromLayers, decidingLayer);
}

void convertCover(Converting& converting) {
  const std::string_view sky = converting.report.skyCondition;
  // The layers are tried when the sky group is absent, when its total is missing and when its
  // total is refused by quality. A total with an unknown code is noted and stays blank.
  bool fromLayers = sky.empty();
  if (!sky.empty()) {
    const std::string_view characters = sky.substr(groupIdentifierWidth);
    const std::string_view total = characters.substr(skyTotalAt, 2);
    const std::string_view opaque = characters.substr(skyOpaqueAt, 2);
    std::int32_t tenths = 0;
    switch (readCoverCode(total, tenths)) {
      case CodeReading::missing: fromLayers = true; break;
      case CodeReading::unknown:
        converting.note(ObservationField::totalCover, ValueRule::outOfRange, total);
        break;
      case CodeReading::tenths:
        if (converting.accepted(ObservationField::totalCover, total,
                                characters[skyTotalQualityAt])) {
          converting.write(ObservationField::totalCover, tenths);
        } else {
          // The refusal has already left its note, so a total found in the layers adds a second
          // one to the same field.
          fromLayers = true;
        }
        break;
    }
    // The opaque cover is the group's own or none: the expansion derives
    // a missing one by its own rule.
    switch (readCoverCode(opaque, tenths)) {
      case CodeReading::missing: break;
      case CodeReading::unknown:
        converting.note(ObservationField::opaqueCover, ValueRule::outOfRange, opaque);
        break;
      case CodeReading::tenths: converting.write(ObservationField::opaqueCover, tenths); break;
    }
  }
  if (fromLayers) coverFromLayers(converting);
}

}  // namespace

Quality qualityOf(char code) {
  switch (code) {
    case '2':
    case '6': return Quality::suspect;
    case '3':
    case '7': return Quality::erroneous;
    default: return Quality::accepted;
  }
}

std::string_view ruleName(ValueRule rule) {
  switch (rule) {
    case ValueRule::suspect: return "suspect";
    case ValueRule::erroneous: return "erroneous";
    case ValueRule::outOfRange: return "out-of-range";
    case ValueRule::variable: return "variable";
    case ValueRule::fromLayers: return "from-layers";
  }
  return "";
}

// A knot is 0.514444 m/s; the speed is in tenths of those.
std::int32_t knotsOf(std::int32_t tenthsOfMetresPerSecond) {
  // Tenths of m/s over 0.514444, scaled to whole numbers: 51 gives 5100000 / 514444 = 9.91, so 10
  // knots.
  return roundedQuotient(std::int64_t{tenthsOfMetresPerSecond} * 100000, 514444);
}

// A hundred feet is 30.48 m.
std::int32_t hundredsOfFeetOf(std::int32_t metres) {
  // 1000 m gives 100000 / 3048 = 32.8, so 33.
  return roundedQuotient(std::int64_t{metres} * 100, 3048);
}

// °F = °C × 1.8 + 32, in hundredths from tenths of a degree Celsius.
std::int32_t fahrenheitOf(std::int32_t tenthsOfCelsius) {
  // -55, which is -5.5 °C, gives -990 + 3200 = 2210 hundredths, so 22 °F.
  return roundedQuotient(std::int64_t{tenthsOfCelsius} * 18 + 3200, 100);
}

std::int32_t directionTensOf(std::int32_t degrees) {
  const std::int32_t tens = roundedQuotient(degrees, 10);
  // 1 to 4 degrees round to 0, which convertWind writes for a calm, so they become 36, as 355 to
  // 360 do.
  return tens == 0 ? 36 : tens;
}

std::optional<std::int32_t> tenthsOfCoverCode(std::string_view code) {
  // clang-format off
  constexpr std::int8_t tenths[20] = {
      0, 1, 3, 4, 5, 6, 8, 9, 10, 10,  // none, oktas 1-7, overcast, obscured
      -1,                              // partial obscuration
      5, 5, 5, 9, 9, 9, 10, 10, 10};   // scattered, broken, overcast, thin to dark
  // clang-format on
  if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9') {
    return std::nullopt;
  }
  const int index = (code[0] - '0') * 10 + (code[1] - '0');
  // The bound is tested first, so a code such as 99 does not read past the table. Code 07 gives 9
  // tenths; code 10 has an entry below zero and gives none.
  if (index >= 20 || tenths[index] < 0) return std::nullopt;
  return tenths[index];
}

std::optional<std::int32_t> tenthsOfLayerState(char state) {
  switch (state) {
    case '0': return 0;
    case '1': return 3;
    case '2': return 5;
    case '3': return 9;
    case '4':
    case '5': return 10;
    default: return std::nullopt;
  }
}

void convertReport(const ArchiveReport& report, ReportValues& values) {
  // Clears what an earlier report left, so the same values can be used again. Old notes stay in
  // the array, but noteCount no longer covers them.
  values.columns.fill(' ');
  values.noteCount = 0;
  Converting converting{report, values};
  // The order of these calls is the order of the notes.
  convertCeiling(converting);
  convertWind(converting);
  convertTemperature(converting);
  convertCover(converting);
}

std::string_view valueText(const ValueColumns& columns, ObservationField field) {
  const FieldPlace& place = observationPlace(field);
  // The view points into columns and is good only while they live and are not refilled.
  return {columns.data() + place.offset() - valueColumnsStart, place.size()};
}

}  // namespace talven::import
