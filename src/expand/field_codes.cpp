// The card codes by their rules, for the texts the tables leave to them,
// and the ceiling's opaque cover.
#include "expand/field_codes.h"

namespace talven {

Coded<FixedText<2>> encodeWindSpeedByRule(FixedText<3> windSpeed) {
  if (isBlank(windSpeed)) return {{' ', ' '}, std::nullopt};
  InputLine line{asView(windSpeed), 0};
  const IntegerRead speed = readIntegerField(line, 3);
  if (speed.failure) return {{' ', ' '}, speed.failure};
  return {windSpeedCodeOf(windSpeed, speed.value), std::nullopt};
}

Coded<TemperatureCode> encodeTemperatureByRule(FixedText<3> temperature) {
  if (isBlank(temperature)) return {{' ', {' ', ' '}}, std::nullopt};
  InputLine line{asView(temperature), 0};
  const IntegerRead degrees = readIntegerField(line, 3);
  if (degrees.failure) return {{' ', {' ', ' '}}, degrees.failure};
  return {temperatureCodeOf(temperature, degrees.value), std::nullopt};
}

FieldFault codeFault(ErrorNumber number, const FixedText<3>& field, int firstColumn) {
  return faultAt(number, asView(field), 0, 3, firstColumn);
}

char opaqueFromCeiling(FixedText<3> ceiling) {
  if (isBlank(ceiling)) return ' ';
  if (asView(ceiling) == "---") return '0';
  return compareText(asView(ceiling), "070") == Ordering::less ? '7' : '0';
}

}  // namespace talven
