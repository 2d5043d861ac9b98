// talven-check's test of a valid value, through the expansion's codes.
#include "fill/valid_value.h"

#include <string_view>

#include "core/field_codes.h"
#include "core/input_line.h"
#include "core/integer_field.h"
#include "core/text_field.h"

namespace talven::fill {
namespace {

bool cardNumber(std::string_view columns, bool signAllowed, std::int32_t& value) {
  std::size_t at = 0;
  while (at < columns.size() && columns[at] == ' ') ++at;
  bool negative = false;
  if (signAllowed && at < columns.size() && columns[at] == '-') {
    negative = true;
    ++at;
  }
  if (at == columns.size()) return false;
  std::int32_t magnitude = 0;
  for (; at < columns.size(); ++at) {
    if (columns[at] < '0' || columns[at] > '9') return false;
    magnitude = magnitude * 10 + (columns[at] - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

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
  return !coded.failure && readsAs(text, 3, value) && cardWindSpeedValue(coded.code.data(), card) &&
         card == value && between(value, 0, 199);
}

bool validTemperature(const char* text) {
  const Coded<TemperatureCode> coded = encodeTemperature(textAt<3>(text));
  std::int32_t value = 0;
  std::int32_t card = 0;
  const char columns[3] = {coded.code.lead, coded.code.tail[0], coded.code.tail[1]};
  return !coded.failure && readsAs(text, 3, value) && cardTemperatureValue(columns, card) &&
         card == value;
}

bool validDirection(const char* text) {
  std::int32_t value = 0;
  std::int32_t card = 0;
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
  return std::string_view(text, 3) == "---" || (digit(text[0]) && digit(text[1]) && digit(text[2]));
}

}  // namespace

bool cardWindSpeedValue(const char* code, std::int32_t& value) {
  const std::size_t letter = overpunchLetters.find(code[0]);
  if (letter != std::string_view::npos && code[1] >= '0' && code[1] <= '9') {
    value = 100 + static_cast<std::int32_t>(letter) * 10 + (code[1] - '0');
    return true;
  }
  return cardNumber(std::string_view(code, 2), false, value);
}

bool cardTemperatureValue(const char* columns, std::int32_t& value) {
  return cardNumber(std::string_view(columns, 3), true, value);
}

bool cardDirectionValue(const char* columns, std::int32_t& value) {
  return cardNumber(std::string_view(columns, 2), false, value);
}

bool cardCoverValue(char code, std::int32_t& value) {
  if (code == '-') {
    value = 10;
    return true;
  }
  if (code < '0' || code > '9') return false;
  value = code - '0';
  return true;
}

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
