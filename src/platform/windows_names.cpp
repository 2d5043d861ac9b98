// The reserved names and the stream colon of Windows file names.
#include "platform/windows_names.h"

#include <algorithm>
#include <array>

namespace talven::platform {
namespace {

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return upperCase(x) == upperCase(y);
         });
}

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasDrive(std::string_view name) {
  return name.size() >= 2 && isDriveLetter(name[0]) && name[1] == ':';
}

// The part after the last separator, or after the drive of "C:name".
std::string_view lastPart(std::string_view name) {
  const size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return name.substr(separator + 1);
  return hasDrive(name) ? name.substr(2) : name;
}

// What Windows compares with its device names: up to the first dot, less
// the blanks and dots it drops from the end of a name.
std::string_view deviceStem(std::string_view part) {
  part = part.substr(0, part.find('.'));
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

constexpr std::array<std::string_view, 6> reservedWords{"CON", "PRN",    "AUX",
                                                        "NUL", "CONIN$", "CONOUT$"};

// The digit of COMn and LPTn: 0 to 9, or the Latin-1 superscripts ¹ ² ³ in UTF-8.
bool isPortDigit(std::string_view digit) {
  if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

bool isPortName(std::string_view stem) {
  if (stem.size() < 4) return false;
  const std::string_view word = stem.substr(0, 3);
  return (equalIgnoringCase(word, "COM") || equalIgnoringCase(word, "LPT")) &&
         isPortDigit(stem.substr(3));
}

}  // namespace

bool hasReservedLastPart(std::string_view name) {
  const std::string_view stem = deviceStem(lastPart(name));
  if (isPortName(stem)) return true;
  return std::any_of(reservedWords.begin(), reservedWords.end(),
                     [stem](std::string_view word) { return equalIgnoringCase(stem, word); });
}

bool hasStreamColon(std::string_view name) {
  const size_t start = hasDrive(name) ? 2 : 0;
  return name.find(':', start) != std::string_view::npos;
}

bool isSystemFormName(std::string_view name) {
  return name.starts_with("\\\\?\\") || name.starts_with("\\\\.\\");
}

bool windowsRefusesName(std::string_view name) {
  if (isSystemFormName(name)) return false;
  return hasReservedLastPart(name) || hasStreamColon(name);
}

}  // namespace talven::platform
