// The encoders of the card-image fields.
#include "expand/field_codes.h"

#include "records/integer_field.h"

namespace talven {
namespace {

constexpr std::string_view overpunchLetters = "}JKLMNOPQR";

// The field read again as a whole number of three columns; a text that is
// not one stops the run with READ and "internal".
std::int32_t readThreeColumnNumber(const FixedText<3>& text, int lineNumber, int column) {
  InputLine line{asView(text), 0, FieldSource{"internal", lineNumber, column}};
  return readIntegerField(line, 3);
}

}  // namespace

FixedText<2> encodeWindSpeed(const FixedText<3>& windSpeed, int lineNumber) {
  if (isBlank(asView(windSpeed))) return {' ', ' '};
  const std::int32_t speed = readThreeColumnNumber(windSpeed, lineNumber, windSpeedColumn);
  if (speed <= 99) return {windSpeed[1], windSpeed[2]};
  if (speed <= 199) return {overpunchLetters[static_cast<size_t>((speed - 100) / 10)], windSpeed[2]};
  return {' ', windSpeed[2]};
}

TemperatureCode encodeTemperature(const FixedText<3>& temperature, int lineNumber) {
  if (isBlank(asView(temperature))) return {' ', {' ', ' '}};
  const std::int32_t value = readThreeColumnNumber(temperature, lineNumber, temperatureColumn);
  TemperatureCode code{temperature[0], {temperature[1], temperature[2]}};
  if (value < 0) {
    code.lead = '-';
    if (code.tail[0] == '-') code.tail[0] = '0';
  }
  return code;
}

char encodeCover(const FixedText<2>& cover) {
  // Two blanks give the blank of their second column, so "10" is the one
  // text apart: a single test of both columns at once, since overcast
  // comes and goes at random from one hour to the next.
  return asView(cover) == "10" ? '-' : cover[1];
}

char opaqueFromCeiling(const FixedText<3>& ceiling) {
  if (isBlank(asView(ceiling))) return ' ';
  if (asView(ceiling) == "---") return '0';
  return compareText(asView(ceiling), "070") == Ordering::less ? '7' : '0';
}

}  // namespace talven
