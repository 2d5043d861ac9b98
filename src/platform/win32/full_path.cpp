// Building "\\?\" full paths from the names users give.
//
// GetFullPathNameW would turn a last component such as "con.x.y" or
// "com2.dat" into a device path, so only the directory part goes through
// it; the last component is appended as it is, less the trailing dots and
// blanks that Windows drops from every ordinary name.
#include "platform/win32/full_path.h"

#include <windows.h>

#include <algorithm>

namespace talven::platform {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool startsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::wstring fullPathOf(const std::wstring& path) {
  const unsigned long needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const unsigned long length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

// Where the last component begins: after the last separator, or after a
// drive's colon ("C:name").
size_t lastComponentStart(std::wstring_view name) {
  size_t start = 0;
  for (size_t index = 0; index < name.size(); ++index) {
    if (isSeparator(name[index]) || (index == 1 && name[index] == L':')) start = index + 1;
  }
  return start;
}

std::wstring_view withoutTrailingDotsAndBlanks(std::wstring_view component) {
  while (!component.empty() && (component.back() == L'.' || component.back() == L' ')) {
    component.remove_suffix(1);
  }
  return component;
}

std::wstring withExtendedPrefix(std::wstring full) {
  if (startsWith(full, L"\\\\?\\") || startsWith(full, L"\\\\.\\")) return full;
  if (startsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

std::wstring extendedFullPath(std::wstring_view name) {
  if (startsWith(name, L"\\\\?\\") || startsWith(name, L"\\\\.\\")) return std::wstring(name);
  const size_t split = lastComponentStart(name);
  const std::wstring_view last = withoutTrailingDotsAndBlanks(name.substr(split));
  if (last.empty()) return withExtendedPrefix(fullPathOf(std::wstring(name)));
  std::wstring directory(name.substr(0, split));
  if (directory.empty()) directory = L".\\";
  if (!isSeparator(directory.back()) && directory.back() != L':') directory += L'\\';
  std::wstring full = fullPathOf(directory);
  if (full.empty() || !isSeparator(full.back())) full += L'\\';
  std::replace(full.begin(), full.end(), L'/', L'\\');
  return withExtendedPrefix(full + std::wstring(last));
}

}  // namespace talven::platform
