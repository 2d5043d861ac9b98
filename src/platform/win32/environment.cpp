// The environment and the clock on Windows: the variable read in UTF-16,
// the program's side in UTF-8.
#include <windows.h>

#include <chrono>
#include <string>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace talven::platform {

bool environmentValue(const char* name, std::string& value) {
  const std::wstring wideName = wideFromUtf8(name);
  std::wstring wide(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const unsigned long length = ::GetEnvironmentVariableW(wideName.c_str(), wide.data(),
                                                           static_cast<unsigned long>(wide.size()));
    // An empty value gives 0 too, and leaves the last error as it was.
    if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    if (length < wide.size()) {
      wide.resize(length);
      value = utf8FromWide(wide);
      return true;
    }
    wide.assign(length, L'\0');
  }
}

std::int64_t secondsSinceEpoch() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace talven::platform
