// Reading the threshold and writing percentages, in integers throughout.
#include "core/threshold.h"

#include "core/text_builder.h"

namespace talven {
namespace {

// 10 to the power of thresholdDecimals.
constexpr std::int64_t decimalScale = 1000000;

}  // namespace

bool parseThreshold(std::string_view text, Threshold& threshold) {
  // The period only starts the scale growing: 62.5 ends as 625 over 10.
  std::int64_t scaled = 0;
  std::int64_t scale = 1;
  bool period = false;
  bool digits = false;
  for (const char c : text) {
    if (c == '.' && !period) {
      period = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    if (period && scale == decimalScale) return false;
    // Tested before each digit goes in, this holds scaled to about 1000000000 however long the
    // text is, so it cannot overflow.
    if (scaled > 100 * scale) return false;
    scaled = scaled * 10 + (c - '0');
    if (period) scale *= 10;
  }
  // The loop has not tested the value its last digit made: 101 passes there as 10 and is refused
  // here.
  if (!digits || scaled > 100 * scale) return false;
  // Set only on success; it views the caller's characters, which must outlive it.
  threshold = Threshold{scaled, scale, text};
  return true;
}

std::string_view thresholdRefusal(std::string_view text) {
  const std::size_t period = text.find('.');
  // Without a period, period + 1 wraps to 0 and the second search finds none either.
  const bool digitsAndOnePeriod = text.find_first_not_of("0123456789.") == std::string_view::npos &&
                                  text.find('.', period + 1) == std::string_view::npos &&
                                  text.find_first_of("0123456789") != std::string_view::npos;
  if (digitsAndOnePeriod && period != std::string_view::npos &&
      text.size() - period - 1 > static_cast<std::size_t>(thresholdDecimals)) {
    return "has more than 6 decimals, which the exact test on the counts does not take";
  }
  return "is not a number from 0 to 100";
}

std::string percentText(std::int64_t tenths) {
  std::string text;
  // 1000 gives 100, the period as a character, then 0.
  appendParts(text, tenths / 10, '.', tenths % 10);
  return text;
}

}  // namespace talven
