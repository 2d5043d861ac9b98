// The card codes by their rules, for the texts the tables leave to them,
// and the ceiling's opaque cover.
#include "core/field_codes.h"

namespace talven {
namespace {

// The fault of a wind speed or temperature that is not a whole number, in
// the columns the field has in the record.
FieldFault codeFault(ErrorNumber number, const FixedText<3>& field, int firstColumn) {
  return faultAt(number, asView(field), 0, 3, firstColumn);
}

}  // namespace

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

std::optional<FieldFault> encodeCardCodesByRule(const char* recordColumns, CardCodes& codes) {
  const FixedText<3> windSpeed = textAt<3>(recordColumns + windSpeedColumn - 1);
  const Coded<FixedText<2>> speed = encodeWindSpeedByRule(windSpeed);
  if (speed.failure) return codeFault(*speed.failure, windSpeed, windSpeedColumn);
  const FixedText<3> temperature = textAt<3>(recordColumns + temperatureColumn - 1);
  const Coded<TemperatureCode> degrees = encodeTemperatureByRule(temperature);
  if (degrees.failure) return codeFault(*degrees.failure, temperature, temperatureColumn);
  codes.windSpeed = speed.code;
  codes.temperature = degrees.code;
  encodeCoverCodes(recordColumns, codes);
  return std::nullopt;
}

char opaqueFromCeiling(FixedText<3> ceiling) {
  if (isBlank(ceiling)) return ' ';
  if (asView(ceiling) == "---") return '0';
  return compareText(asView(ceiling), "070") == Ordering::less ? '7' : '0';
}

}  // namespace talven
