// The text comparison.
#include "core/text_field.h"

namespace talven {

Ordering compareText(std::string_view first, std::string_view second) {
  const std::size_t length = first.size() > second.size() ? first.size() : second.size();
  for (std::size_t index = 0; index < length; ++index) {
    // Past its end the shorter text gives blanks, so A ranks above A with a tab after it, 32
    // against 9. Unsigned codes keep bytes from 128 on above ASCII.
    const auto a = static_cast<unsigned char>(index < first.size() ? first[index] : ' ');
    const auto b = static_cast<unsigned char>(index < second.size() ? second[index] : ' ');
    if (a != b) return a < b ? Ordering::less : Ordering::greater;
  }
  return Ordering::equal;
}

}  // namespace talven
