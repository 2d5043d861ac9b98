// The card codes by their rules, for the texts the tables leave to them,
// and the ceiling's opaque cover.
#include "expand/field_codes.h"

namespace talven {
namespace {

// The field read again as a whole number of three columns; a text that is
// not one stops the run with READ and "internal".
std::int32_t readThreeColumnNumber(const FixedText<3>& text, LineNumber lineNumber, int column) {
  InputLine line{asView(text), 0, FieldSource{"internal", lineNumber, column}};
  return readIntegerField(line, 3);
}

}  // namespace

FixedText<2> encodeWindSpeedByRule(FixedText<3> windSpeed, LineNumber lineNumber) {
  if (isBlank(asView(windSpeed))) return {' ', ' '};
  return windSpeedCodeOf(windSpeed, readThreeColumnNumber(windSpeed, lineNumber, windSpeedColumn));
}

TemperatureCode encodeTemperatureByRule(FixedText<3> temperature, LineNumber lineNumber) {
  if (isBlank(asView(temperature))) return {' ', {' ', ' '}};
  return temperatureCodeOf(temperature,
                           readThreeColumnNumber(temperature, lineNumber, temperatureColumn));
}

char opaqueFromCeiling(FixedText<3> ceiling) {
  if (isBlank(asView(ceiling))) return ' ';
  if (asView(ceiling) == "---") return '0';
  return compareText(asView(ceiling), "070") == Ordering::less ? '7' : '0';
}

}  // namespace talven
