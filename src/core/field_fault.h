// A field that cannot be read, as a plain value: why, where it stands on
// its line and what it holds. The rules hand it back; the caller decides
// what becomes of it (the program stops the run with it, a checker lists
// it).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/error_catalog.h"
#include "core/text_builder.h"

namespace talven {

// The field's characters kept in a fault; every field of the input line
// and every code field is narrower.
inline constexpr int faultTextCapacity = 16;

struct FieldFault {
  ErrorNumber number = ErrorNumber::invalidCharacter;  // 6100, 6101, 6302 or 6303
  int firstColumn = 1;  // 1-based column of the field's first character on its line
  std::array<char, faultTextCapacity> text{};  // the field's characters up to a comma
  int length = 0;                              // characters in `text`
  std::string_view characters() const { return {text.data(), static_cast<std::size_t>(length)}; }
};

// The fault of the field of `width` columns from the 0-based `start` of
// `characters`, whose first character stands in `firstColumn` of its line.
FieldFault faultAt(ErrorNumber number, std::string_view characters, int start, int width,
                   int firstColumn);

// The text the error report adds after the message, ", LINE 3, COLUMNS
// 19-21: '1A2'", the characters quoted as every report quotes a field
// (appendQuoted). Line number 0 (the keyboard) leaves out the line.
using FaultDetail = BoundedText<160>;

FaultDetail describeFault(const FieldFault& fault, std::int64_t lineNumber);

}  // namespace talven
