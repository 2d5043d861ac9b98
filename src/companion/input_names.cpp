// A wildcard's matches held against standard output's file.
#include "companion/input_names.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "companion/run.h"
#include "core/output_guard.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"

namespace talven::companion {

// Expands one file word onto the end of a list and then, for a wildcard word, tests each name it
// added against standard output's file, dropping those that match with a complaint for each.
void appendInputNames(std::string_view word, std::vector<std::string>& names) {
  // An index, not an iterator, since appending may move the vector's storage; names from earlier
  // words lie before it and are not tested.
  const std::size_t first = names.size();
  platform::appendNamesOfFileWord(word, platform::commandShell(), names);
  if (!platform::isWildcardWord(word, platform::commandShell())) return;
  const auto leftOut = [](const std::string& name) {
    if (!isStandardOutputsFile(platform::reachOfName(name.c_str()))) return false;
    complain(name, std::string(refusalWords(FilePart::standardOutput)) + ", left out");
    return true;
  };
  const auto start = names.begin() + static_cast<std::ptrdiff_t>(first);
  names.erase(std::remove_if(start, names.end(), leftOut), names.end());
}

}  // namespace talven::companion
