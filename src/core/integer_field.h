// Integer fields: cutting one from an input line (Iw) and laying one out in
// fixed columns (Iw.m).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/error_catalog.h"
#include "core/input_line.h"

namespace talven {

// What an integer field read as: its value, or why it cannot be read.
struct IntegerRead {
  std::int32_t value = 0;              // the field's value; 0 when it failed
  std::optional<ErrorNumber> failure;  // 6100, 6101, 6302 or 6303
};

// The whole rule of readIntegerField below, for any field.
IntegerRead readIntegerFieldByRule(InputLine& line, int width);

// The common field, whole on the line and made of blanks, decimal digits
// and at most one sign ahead of every digit but leading zeros, read in one
// inline pass: the same value the rule gives, without its bookkeeping. Nine
// digits cannot pass 2147483647. False, with the line untouched, for any
// other field.
constexpr bool readPlainDecimal(InputLine& line, int width, std::int32_t& value) {
  if (width > 9 || line.characters.size() - static_cast<std::size_t>(line.column) <
                       static_cast<std::size_t>(width)) {
    return false;
  }
  const char* field = line.characters.data() + line.column;
  std::int32_t magnitude = 0;
  bool signAllowed = true;
  bool negative = false;
  for (int index = 0; index < width; ++index) {
    const char c = field[index];
    if (c >= '0' && c <= '9') {
      magnitude = magnitude * 10 + (c - '0');
      signAllowed = signAllowed && magnitude == 0;
    } else if ((c == '-' || c == '+') && signAllowed) {
      negative = c == '-';
      signAllowed = false;
    } else if (c != ' ') {
      return false;
    }
  }
  line.column += width;
  value = negative ? -magnitude : magnitude;
  return true;
}

// Cuts an integer field of `width` columns at the line's current column and
// moves past it. Blanks and tabs are ignored wherever they stand, leading
// zeros are ignored, a comma ends the field early (and is consumed), and
// the line end ends it without being consumed. The gathered characters are
// an optional sign, decimal digits, and optionally "#" and digits of the
// base the decimal digits gave (none: 16).
// Anything else fails the field: 6101 for a character that cannot be
// there, 6100 for a magnitude above 2147483647, 6302 for a second "#",
// 6303 for a base outside 2 to 36. A failed field leaves the line's column
// just past the character that failed it.
inline IntegerRead readIntegerField(InputLine& line, int width) {
  IntegerRead read;
  if (readPlainDecimal(line, width, read.value)) return read;
  return readIntegerFieldByRule(line, width);
}

// The whole rule of writeIntegerField below, for any value.
void writeIntegerFieldByRule(std::int32_t value, int width, int minimumDigits, char* out);

inline constexpr std::array<std::int32_t, 10> powersOfTen{
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// "00", "01", ... "99": two digits of a field at a time.
inline constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> pairs{};
  for (int value = 0; value < 100; ++value) {
    pairs[2 * value] = static_cast<char>('0' + value / 10);
    pairs[2 * value + 1] = static_cast<char>('0' + value % 10);
  }
  return pairs;
}();

// Writes `value` into `out[0..width)`: at least `minimumDigits` digits,
// right-aligned, a minus sign for a negative value, and `width` asterisks
// when sign and digits do not fit.
inline void writeIntegerField(std::int32_t value, int width, int minimumDigits, char* out) {
  // Every integer the program writes is Iw.w and nearly always in range:
  // exactly `width` digits, leading zeros included, done inline.
  if (minimumDigits == width && width <= 9 && value >= 0 &&
      value < powersOfTen[static_cast<std::size_t>(width)]) {
    auto rest = static_cast<std::uint32_t>(value);
    int end = width;
    for (; end >= 2; end -= 2, rest /= 100) {
      std::memcpy(out + end - 2, &digitPairs[2 * (rest % 100)], 2);
    }
    if (end == 1) out[0] = static_cast<char>('0' + rest);
    return;
  }
  writeIntegerFieldByRule(value, width, minimumDigits, out);
}

}  // namespace talven
