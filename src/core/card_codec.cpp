// The card codes by their rules, for the texts the tables leave to them,
// the ceiling's opaque cover, and the codes read back.
#include "core/card_codec.h"

namespace talven {
namespace {

// The fault of a wind speed or temperature that is not a whole number, in
// the columns the field has in the record.
FieldFault codeFault(ErrorNumber number, const FixedText<3>& text, ObservationField field) {
  return faultAt(number, asView(text), 0, observationPlace(field).width,
                 observationPlace(field).firstColumn);
}

// The digit an overpunch letter stands for, or none.
std::optional<std::int32_t> overpunchDigit(char letter) {
  // A letter's place in the list is its digit: "}" is 0, "J" is 1 and "R" is 9.
  const std::size_t digit = overpunchLetters.find(letter);
  if (digit == std::string_view::npos) return std::nullopt;
  return static_cast<std::int32_t>(digit);
}

std::optional<std::int32_t> decodeDigit(char c) {
  if (c < '0' || c > '9') return std::nullopt;
  return c - '0';
}

}  // namespace

// A blank field is answered before any reading, so it stays blank on the card instead of being
// treated as a number or a fault.
Coded<FixedText<2>> encodeWindSpeedByRule(FixedText<3> windSpeed) {
  if (isBlank(windSpeed)) return {{' ', ' '}, std::nullopt};
  InputLine line{asView(windSpeed), 0};
  const IntegerRead speed = readIntegerField(line, 3);
  if (speed.failure) return {{' ', ' '}, speed.failure};
  // The value only chooses the form; the characters come from the text. "125" gives (125 - 100) /
  // 10 = 2, the letter "K", and so "K5".
  return {windSpeedCodeOf(windSpeed, speed.value), std::nullopt};
}

Coded<TemperatureCode> encodeTemperatureByRule(FixedText<3> temperature) {
  if (isBlank(temperature)) return {{' ', {' ', ' '}}, std::nullopt};
  InputLine line{asView(temperature), 0};
  const IntegerRead degrees = readIntegerField(line, 3);
  if (degrees.failure) return {{' ', {' ', ' '}}, degrees.failure};
  // Here too the text supplies the tail: " -5" becomes "-05".
  return {temperatureCodeOf(temperature, degrees.value), std::nullopt};
}

// The wind speed is tried first, so its fault is the one returned when both fields are bad.
// `codes` is written only after both have passed, and a failure leaves it untouched.
std::optional<FieldFault> encodeCardCodesByRule(const char* recordColumns, CardCodes& codes) {
  const FixedText<3> windSpeed = observationTextAt<ObservationField::windSpeed>(recordColumns);
  const Coded<FixedText<2>> speed = encodeWindSpeedByRule(windSpeed);
  if (speed.failure) return codeFault(*speed.failure, windSpeed, ObservationField::windSpeed);
  const FixedText<3> temperature = observationTextAt<ObservationField::temperature>(recordColumns);
  const Coded<TemperatureCode> degrees = encodeTemperatureByRule(temperature);
  if (degrees.failure) {
    return codeFault(*degrees.failure, temperature, ObservationField::temperature);
  }
  codes.windSpeed = speed.code;
  codes.temperature = degrees.code;
  encodeCoverCodes(recordColumns, codes);
  return std::nullopt;
}

char opaqueFromCeiling(FixedText<3> ceiling) {
  if (isBlank(ceiling)) return ' ';
  // Dashes are tested before the comparison, since "-" comes before "0" in ASCII and would
  // otherwise count as a low ceiling.
  if (asView(ceiling) == "---") return '0';
  // The limit itself is not low: "069" gives "7" and "070" gives "0".
  return compareText(asView(ceiling), "070") == Ordering::less ? '7' : '0';
}

std::optional<std::int32_t> decodeCardNumber(std::string_view columns, bool signAllowed) {
  std::size_t at = columns.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  const bool negative = signAllowed && columns[at] == '-';
  if (negative) ++at;
  // A minus sign with nothing after it is no number.
  if (at == columns.size()) return std::nullopt;
  std::int32_t magnitude = 0;
  for (; at < columns.size(); ++at) {
    const std::optional<std::int32_t> digit = decodeDigit(columns[at]);
    // Blanks are skipped only in front, so "5 " and "1 2" are refused.
    if (!digit) return std::nullopt;
    magnitude = magnitude * 10 + *digit;
  }
  return negative ? -magnitude : magnitude;
}

std::optional<std::int32_t> decodeWindSpeed(const FixedText<2>& code) {
  const std::optional<std::int32_t> tens = overpunchDigit(code[0]);
  const std::optional<std::int32_t> units = decodeDigit(code[1]);
  // "K5" reads as 100 + 2 * 10 + 5 = 125. Without both a letter and a digit, the columns are read
  // as a plain number; a speed of 205, coded as a blank and "5", therefore comes back as 5.
  if (tens && units) return 100 + *tens * 10 + *units;
  return decodeCardNumber(asView(code), false);
}

std::optional<std::int32_t> decodeTemperature(const TemperatureCode& code) {
  const std::optional<std::int32_t> hundreds = overpunchDigit(code.lead);
  if (hundreds) {
    const std::optional<std::int32_t> tens = decodeDigit(code.tail[0]);
    const std::optional<std::int32_t> units = decodeDigit(code.tail[1]);
    // Once the lead is a letter, the plain reading is no longer tried: both other columns must be
    // digits.
    if (!tens || !units) return std::nullopt;
    // The letter carries the sign as well as the hundreds, so "J05" is -105 and "}05" is -5.
    return -(*hundreds * 100 + *tens * 10 + *units);
  }
  const FixedText<3> columns{code.lead, code.tail[0], code.tail[1]};
  return decodeCardNumber(asView(columns), true);
}

std::optional<std::int32_t> decodeCover(char code) {
  if (code == '-') return 10;
  return decodeDigit(code);
}

}  // namespace talven
