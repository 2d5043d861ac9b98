// Reading the threshold and writing percentages, in integers throughout.
#include "check/threshold.h"

#include "core/text_builder.h"

namespace talven::check {

// The value is kept as a fraction: "2.5" becomes scaled 25 over scale 10. "5." and ".5" pass, "."
// and empty text do not, and `threshold` is set only on success.
bool parseThreshold(std::string_view text, Threshold& threshold) {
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
    if (period && scale == 1000000) return false;
    // Stopping above 100 before each new digit keeps `scaled` from overflowing on long input.
    if (scaled > 100 * scale) return false;
    scaled = scaled * 10 + (c - '0');
    if (period) scale *= 10;
  }
  if (!digits || scaled > 100 * scale) return false;
  threshold = Threshold{scaled, scale, text};
  return true;
}

std::string percentText(std::int64_t tenths) {
  std::string text;
  appendParts(text, tenths / 10, '.', tenths % 10);
  return text;
}

}  // namespace talven::check
