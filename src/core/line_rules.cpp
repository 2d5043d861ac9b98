// The line rules over bytes held in memory.
#include "core/line_rules.h"

namespace talven {
namespace {

// Ctrl-Z and NUL: what pads the end of a file and is not data there.
constexpr bool isEndFiller(char byte) { return byte == '\x1a' || byte == '\0'; }

}  // namespace

TextForm textFormOf(std::string_view characters) {
  if (characters.starts_with("\xEF\xBB\xBF")) return TextForm::utf8ByteOrderMark;
  if (characters.starts_with("\xFF\xFE") || characters.starts_with("\xFE\xFF")) {
    return TextForm::utf16;
  }
  // UTF-16 without its mark: a character of the first 128 beside a NUL.
  const auto ascii = [](char c) { return c > 0 && static_cast<unsigned char>(c) < 128; };
  if (characters.size() >= 2 && ((ascii(characters[0]) && characters[1] == '\0') ||
                                 (characters[0] == '\0' && ascii(characters[1])))) {
    return TextForm::utf16;
  }
  return TextForm::plain;
}

std::string_view lineCharacters(std::string_view bytes) {
  for (const char lineEnd : {'\n', '\r'}) {
    const void* found = std::memchr(bytes.data(), lineEnd, bytes.size());
    if (found != nullptr) {
      bytes =
          bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()));
    }
  }
  return bytes;
}

std::size_t lengthBeforeEndFiller(std::string_view bytes) {
  std::size_t count = bytes.size();
  while (count > 0 && isEndFiller(bytes[count - 1])) --count;
  return count;
}

std::optional<std::string_view> takeLine(std::string_view& rest) {
  const std::size_t lineFeed = rest.find('\n');
  if (lineFeed != std::string_view::npos) {
    const std::string_view line = lineCharacters(rest.substr(0, lineFeed));
    rest.remove_prefix(lineFeed + 1);
    return line;
  }
  const std::string_view last = rest.substr(0, lengthBeforeEndFiller(rest));
  rest = {};
  if (last.empty()) return std::nullopt;
  return lineCharacters(last);
}

}  // namespace talven
