// A folder's files on Windows, matched and ordered with letter case
// ignored as Windows ignores it in names.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/win32/failure.h"
#include "platform/win32/full_path.h"
#include "platform/win32/wide_text.h"
#include "platform/windows_habits.h"

namespace talven::platform {
namespace {

// Gives back the text unchanged when the mapping fails or would change its length, so names and
// patterns always have something to be matched by. Empty text returns early because LCMapStringEx
// rejects a source length of 0.
std::wstring upperCase(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring upper(text.size(), L'\0');
  const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size,
                                     upper.data(), size, nullptr, nullptr, 0);
  return length == size ? upper : std::wstring(text);
}

// Ordinal with letter case ignored; names that differ only in case (a
// folder that tells case apart) keep an order too.
bool comesBefore(const std::wstring& a, const std::wstring& b) {
  // std::sort needs a strict order: "A.txt" and "a.txt" compare equal here, so the code units
  // decide and "A.txt" comes first.
  const int compared = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                              static_cast<int>(b.size()), TRUE);
  return compared == CSTR_LESS_THAN || (compared == CSTR_EQUAL && a < b);
}

// What cmd's own listings show: no folder, no hidden or system file.
bool isListedFile(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

std::wstring listingPattern(std::string_view folder) {
  // An empty folder means the current one. A root such as "\\?\C:\" already ends in a separator
  // and gets no second one. The star lists every entry; matchingFiles does the real matching.
  std::wstring path = extendedFullPath(folder.empty() ? std::wstring(L".") : wideFromUtf8(folder));
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + L'*';
}

}  // namespace

size_t namePartStart(std::string_view name) { return lastPartStart(name); }

std::string nameInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // "C:" with "a.txt" gives "C:a.txt", relative to the drive's current folder; a backslash would
  // make it the root. "docs" gives "docs\a.txt".
  const bool driveAlone = path.size() == 2 && path[1] == ':';
  if (!path.empty() && path.back() != '/' && path.back() != '\\' && !driveAlone) path += '\\';
  return path += name;
}

Failure matchingFiles(std::string_view folder, std::string_view pattern,
                      std::vector<std::string>& names) {
  if (!folder.empty() && wideFromUtf8(folder).empty()) {
    return failureFromWindowsError(ERROR_INVALID_NAME);
  }
  WIN32_FIND_DATAW entry;
  const HANDLE listing =
      ::FindFirstFileExW(listingPattern(folder).c_str(), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) {
    const unsigned long error = ::GetLastError();
    // Nothing in the folder is a success with no names; a folder that does not exist gives
    // ERROR_PATH_NOT_FOUND and stays a failure.
    return error == ERROR_FILE_NOT_FOUND ? Failure{} : failureFromWindowsError(error);
  }
  // The pattern is folded once and each name in the loop, so both sides meet in upper case.
  const std::wstring foldedPattern = upperCase(wideFromUtf8(pattern));
  std::vector<std::wstring> found;
  do {
    const std::wstring_view name = entry.cFileName;
    if (isListedFile(entry) && matchesWildcards<wchar_t>(foldedPattern, upperCase(name))) {
      found.emplace_back(name);
    }
  } while (::FindNextFileW(listing, &entry) != 0);
  // Read before FindClose, which may change it. Only ERROR_NO_MORE_FILES means the listing is
  // complete.
  const unsigned long error = ::GetLastError();
  ::FindClose(listing);
  if (error != ERROR_NO_MORE_FILES) return failureFromWindowsError(error);
  std::sort(found.begin(), found.end(), comesBefore);
  // Names are appended, and only after a full listing, so a failure leaves the caller's list as it
  // was.
  for (const std::wstring& name : found) names.push_back(utf8FromWide(name));
  return {};
}

}  // namespace talven::platform
