// Folders on POSIX systems: their files, where letter case is ignored only
// as far as ASCII goes (names are bytes), and the names in them, which a
// slash alone separates.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/platform.h"
#include "platform/posix/failure.h"
#include "platform/windows_habits.h"

namespace talven::platform {
namespace {

std::string asciiUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool isFileIn(int folder, const char* name) {
  struct stat status;
  return ::fstatat(folder, name, &status, 0) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace

size_t namePartStart(std::string_view name) {
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string nameInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path += name;
}

Failure matchingFiles(std::string_view folder, std::string_view pattern,
                      std::vector<std::string>& names) {
  const std::string path = folder.empty() ? std::string(".") : std::string(folder);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(path.c_str()), ::closedir);
  if (!listing) return failureFromErrno(errno);
  const std::string foldedPattern = asciiUpperCase(pattern);
  std::vector<std::pair<std::string, std::string>> found;  // folded name, name
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    // A dot file is what the shell's own wildcards leave out.
    if (name.front() == '.' || !isFileIn(::dirfd(listing.get()), entry->d_name)) continue;
    std::string folded = asciiUpperCase(name);
    if (matchesWildcards<char>(foldedPattern, folded)) found.emplace_back(std::move(folded), name);
  }
  std::sort(found.begin(), found.end());
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return {};
}

}  // namespace talven::platform
