// The integer field rules, input and output.
#include "core/integer_field.h"

#include <algorithm>
#include <array>

namespace talven {
namespace {

constexpr std::int64_t largestMagnitude = 2147483647;

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

// Converts the gathered characters one at a time, left to right, as they
// are gathered; the first character that cannot stand where it does decides
// the error.
struct IntegerConversion {
  bool anyGathered = false;    // a character other than blank or leading zero came
  bool negative = false;       // a minus sign came first
  bool based = false;          // a "#" came
  std::int64_t base = 10;      // the base in force
  std::int64_t magnitude = 0;  // the digits so far

  // Gives 0, or the error the character makes.
  int take(char c) {
    const bool first = !anyGathered;
    anyGathered = true;
    if (first && (c == '+' || c == '-')) {
      negative = c == '-';
      return 0;
    }
    if (c == '#') return startBased();
    const int digit = digitValue(c);
    if (digit >= base) return static_cast<int>(ErrorNumber::invalidCharacter);
    magnitude = magnitude * base + digit;
    if (magnitude > largestMagnitude) return static_cast<int>(ErrorNumber::magnitudeTooLarge);
    return 0;
  }

  int startBased() {
    if (based) return static_cast<int>(ErrorNumber::secondNumberSign);
    based = true;
    base = magnitude == 0 ? 16 : magnitude;
    magnitude = 0;
    if (base < 2 || base > 36) return static_cast<int>(ErrorNumber::baseOutOfRange);
    return 0;
  }
};

}  // namespace

IntegerRead readIntegerFieldByRule(InputLine& line, int width) {
  IntegerConversion conversion;
  const int length = static_cast<int>(line.characters.size());
  for (int taken = 0; taken < width && line.column < length; ++taken) {
    const char c = line.characters[static_cast<size_t>(line.column++)];
    if (c == ',') break;
    if (c == ' ' || c == '\t') continue;
    if (c == '0' && !conversion.anyGathered) continue;
    const int error = conversion.take(c);
    if (error != 0) return IntegerRead{0, static_cast<ErrorNumber>(error)};
  }
  const auto magnitude = static_cast<std::int32_t>(conversion.magnitude);
  return IntegerRead{conversion.negative ? -magnitude : magnitude, std::nullopt};
}

void writeIntegerFieldByRule(std::int32_t value, int width, int minimumDigits, char* out) {
  std::array<char, 16> digits;  // least significant first
  int count = 0;
  auto magnitude =
      static_cast<std::uint32_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
  while (magnitude > 0) {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  const int digitCount = std::max(count, minimumDigits);
  const int needed = digitCount + (value < 0 ? 1 : 0);
  if (needed > width) {
    std::fill_n(out, width, '*');
    return;
  }
  char* cursor = out;
  cursor = std::fill_n(cursor, width - needed, ' ');
  if (value < 0) *cursor++ = '-';
  cursor = std::fill_n(cursor, digitCount - count, '0');
  for (int index = count - 1; index >= 0; --index) *cursor++ = digits[index];
}

}  // namespace talven
