// talven-check's test of a valid value, through the expansion's codes.
#include "fill/valid_value.h"

#include <optional>
#include <string_view>

#include "core/card_codec.h"
#include "core/input_line.h"
#include "core/integer_field.h"
#include "core/text_field.h"

namespace talven::fill {
namespace {

// Judges a field by reading its text twice, once as a plain integer and once through the card's
// codes, and accepts it when both give the same number within the field's range. validAsItStands
// picks the test for the field; the ceiling alone is judged by its characters. The card readers
// pass their optional results through this helper, which leaves the value untouched when nothing
// was decoded.
bool give(std::optional<std::int32_t> decoded, std::int32_t& value) {
  if (decoded) value = *decoded;
  return decoded.has_value();
}

// The text needs no closing NUL, but must hold width characters. The value is overwritten even
// when the read fails, so it counts only after a true result.
bool readsAs(const char* text, int width, std::int32_t& value) {
  InputLine line{std::string_view(text, static_cast<std::size_t>(width)), 0};
  const IntegerRead read = readIntegerField(line, width);
  value = read.value;
  return !read.failure;
}

bool between(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
  return value >= lowest && value <= highest;
}

bool validWindSpeed(const char* text) {
  const Coded<FixedText<2>> coded = encodeWindSpeed(textAt<3>(text));
  std::int32_t value = 0;
  std::int32_t card = 0;
  // The order matters: the code is decoded only once the encoding has succeeded, and card is
  // compared only once it has been set.
  return !coded.failure && readsAs(text, 3, value) && cardWindSpeedValue(coded.code.data(), card) &&
         card == value && between(value, 0, 199);
}

bool validTemperature(const char* text) {
  const Coded<TemperatureCode> coded = encodeTemperature(textAt<3>(text));
  std::int32_t value = 0;
  std::int32_t card = 0;
  // The code's lead and two tail characters are set side by side, as cardTemperatureValue expects
  // them. No range is tested here, so the limits are those of the encoding and decoding.
  const char columns[3] = {coded.code.lead, coded.code.tail[0], coded.code.tail[1]};
  return !coded.failure && readsAs(text, 3, value) && cardTemperatureValue(columns, card) &&
         card == value;
}

bool validDirection(const char* text) {
  std::int32_t value = 0;
  std::int32_t card = 0;
  // The card reader gets the field's own two characters, with no encoding step between.
  return readsAs(text, 2, value) && cardDirectionValue(text, card) && card == value &&
         between(value, 0, 36);
}

bool validCover(const char* text) {
  std::int32_t value = 0;
  std::int32_t card = 0;
  return readsAs(text, 2, value) && cardCoverValue(encodeCover(textAt<2>(text)), card) &&
         card == value && between(value, 0, 10);
}

bool validCeiling(const char* text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Exactly three characters count, so "050" passes and " 50" does not.
  return std::string_view(text, 3) == "---" || (digit(text[0]) && digit(text[1]) && digit(text[2]));
}

}  // namespace

bool cardWindSpeedValue(const char* code, std::int32_t& value) {
  return give(decodeWindSpeed(textAt<2>(code)), value);
}

bool cardTemperatureValue(const char* columns, std::int32_t& value) {
  return give(decodeTemperature(TemperatureCode{columns[0], {columns[1], columns[2]}}), value);
}

bool cardDirectionValue(const char* columns, std::int32_t& value) {
  return give(decodeCardNumber(std::string_view(columns, 2), false), value);
}

bool cardCoverValue(char code, std::int32_t& value) { return give(decodeCover(code), value); }

bool validAsItStands(Field field, const char* text) {
  switch (field) {
    case Field::ceiling: return validCeiling(text);
    case Field::windDirection: return validDirection(text);
    case Field::windSpeed: return validWindSpeed(text);
    case Field::temperature: return validTemperature(text);
    case Field::totalCover:
    case Field::opaqueCover: return validCover(text);
  }
  return false;
}

}  // namespace talven::fill
