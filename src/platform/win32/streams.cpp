// The standard streams and the command line on Windows.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace talven::platform {
namespace {

Handle standardHandle(unsigned long which) {
  return reinterpret_cast<Handle>(::GetStdHandle(which));
}

bool isConsole(unsigned long which) {
  const HANDLE handle = ::GetStdHandle(which);
  unsigned long mode = 0;
  return ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

// A standard stream that was closed when the program started is absent:
// its stale value could otherwise name a file the program opens later.
void forgetInvalidHandle(unsigned long which) {
  const HANDLE handle = ::GetStdHandle(which);
  ::SetLastError(NO_ERROR);
  if (::GetFileType(handle) == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    ::SetStdHandle(which, nullptr);
  }
}

}  // namespace

void prepareStandardStreams() {
  // A drive without a medium is a failed open, not a dialog box that
  // waits for someone to click it away.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  for (const unsigned long which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    forgetInvalidHandle(which);
  }
}

Handle standardInput() { return standardHandle(STD_INPUT_HANDLE); }
Handle standardOutput() { return standardHandle(STD_OUTPUT_HANDLE); }
Handle standardError() { return standardHandle(STD_ERROR_HANDLE); }

bool keyboardAndScreenShareConsole() {
  return isConsole(STD_INPUT_HANDLE) && isConsole(STD_OUTPUT_HANDLE);
}

bool wholeCommandLine(std::string& text) {
  text = utf8FromWide(::GetCommandLineW());
  return true;
}

}  // namespace talven::platform
