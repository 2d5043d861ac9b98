// The standard streams and the command line on Windows.
#include <windows.h>

#include <array>

#include "platform/closing_wait.h"
#include "platform/platform.h"
#include "platform/win32/console.h"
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

ConsoleFacts consoleFacts() {
  ConsoleFacts facts;
  facts.inputIsConsole = isConsoleInput(::GetStdHandle(STD_INPUT_HANDLE));
  facts.outputIsConsole = isConsoleOutput(::GetStdHandle(STD_OUTPUT_HANDLE));
  const HWND window = ::GetConsoleWindow();
  facts.windowVisible = window != nullptr && ::IsWindowVisible(window) != 0;
  std::array<unsigned long, 4> processes;
  facts.attachedProcesses =
      ::GetConsoleProcessList(processes.data(), static_cast<unsigned long>(processes.size()));
  return facts;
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
  noteStandardConsoles();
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

void waitIfWindowClosesAtEnd() {
  if (interruptRecorded() || !waitsBeforeClosing(consoleFacts())) return;
  const HANDLE screen = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const std::string_view line = closingWaitLine;
  if (writeConsoleText(screen, line.data(), static_cast<long>(line.size())).failed()) return;
  const HANDLE keyboard = ::GetStdHandle(STD_INPUT_HANDLE);
  std::array<char, 256> answer;
  for (;;) {
    int count = 0;
    if (readConsoleText(keyboard, answer.data(), static_cast<int>(answer.size()), count).failed() ||
        count == 0 || answer[static_cast<size_t>(count) - 1] == '\n') {
      return;
    }
  }
}

CommandShell commandShell() { return CommandShell::windowsCmd; }

}  // namespace talven::platform
