// The plain forms, built with the text builder.
#include "core/plain_value.h"

#include <cstring>

#include "core/text_builder.h"

namespace talven {

void writePlainValue(ObservationField field, std::int32_t value, char* out) {
  const std::size_t width = observationPlace(field).size();
  BoundedText<8> text;
  switch (field) {
    case ObservationField::ceiling: appendNumber(text, value, 3); break;
    case ObservationField::windDirection: appendNumber(text, value, 2); break;
    default: appendRightAligned(text, decimalText(value).view(), width); break;
  }
  // Exactly the field's width is copied, with no terminator, so the characters after the field
  // stay untouched: a ceiling of 7 becomes "007", a wind speed of 7 two blanks and "7".
  std::memcpy(out, text.characters.data(), width);
}

}  // namespace talven
