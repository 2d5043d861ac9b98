// UTF-8 to UTF-16 and back with the system's converters.
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace talven::platform {
namespace {

// Both directions call the system converter twice, first without a buffer to learn the length,
// then to fill a string of that length. An empty result therefore means either empty input or a
// failed conversion, and wideFromUtf8 relies on that to choose its second attempt.
std::wstring convertToWide(unsigned codePage, unsigned long flags, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring wideFromUtf8(std::string_view text) {
  std::wstring wide = convertToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  // MB_ERR_INVALID_CHARS makes the strict pass fail on a bad sequence: a lone byte E9 gives an
  // empty result here and is read again below.
  if (!wide.empty() || text.empty()) return wide;
  // GetConsoleCP gives 0 when there is no console to ask.
  const unsigned consolePage = ::GetConsoleCP();
  return convertToWide(consolePage != 0 ? consolePage : CP_ACP, 0, text);
}

std::string utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace talven::platform
