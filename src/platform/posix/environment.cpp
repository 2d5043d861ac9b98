// The environment and the clock on POSIX systems.
#include <chrono>
#include <cstdlib>

#include "platform/platform.h"

namespace talven::platform {

bool environmentValue(const char* name, std::string& value) {
  const char* found = std::getenv(name);
  if (found == nullptr) return false;
  value = found;
  return true;
}

std::int64_t secondsSinceEpoch() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace talven::platform
