// Reading the threshold and writing percentages, in integers throughout.
#include "core/threshold.h"

namespace talven {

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
    if (scaled > 100 * scale) return false;
    scaled = scaled * 10 + (c - '0');
    if (period) scale *= 10;
  }
  if (!digits || scaled > 100 * scale) return false;
  threshold = Threshold{scaled, scale, text};
  return true;
}

std::string percentText(std::int64_t tenths) {
  std::string text = std::to_string(tenths / 10);
  text += '.';
  text += static_cast<char>('0' + tenths % 10);
  return text;
}

}  // namespace talven
