// The standard streams and the command line on Windows.
#include <windows.h>

#include <array>

#include "platform/closing_wait.h"
#include "platform/platform.h"
#include "platform/win32/console.h"
#include "platform/win32/failure.h"
#include "platform/win32/wide_text.h"
#include "platform/windows_habits.h"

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

// The facts a test gives, taken once at the start: they are this
// process's own, so a program it starts does not inherit them.
struct GivenFacts {
  bool given = false;
  ConsoleFacts facts;
};

GivenFacts givenFacts;

void takeGivenFacts() {
  givenFacts.given = testConsoleFacts(givenFacts.facts);
  ::SetEnvironmentVariableW(L"TALVEN_TEST_CONSOLE", nullptr);
}

ConsoleFacts consoleFacts() {
  if (givenFacts.given) return givenFacts.facts;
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
  takeGivenFacts();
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

// The line and the read go through the streams' own calls, which take
// the console in its characters; a test that gives the console's facts
// sees them in its pipes.
void waitIfWindowClosesAtEnd() {
  if (interruptRecorded() || !waitsBeforeClosing(consoleFacts())) return;
  const std::string_view line = closingWaitLine;
  if (writeAll(standardOutput(), line.data(), static_cast<long>(line.size())).failed()) return;
  std::array<char, 256> answer;
  for (;;) {
    int count = 0;
    if (readSome(standardInput(), answer.data(), static_cast<int>(answer.size()), count).failed() ||
        count == 0 || answer[static_cast<size_t>(count) - 1] == '\n') {
      return;
    }
  }
}

bool dropLikeStart() { return isDropLikeStart(consoleFacts()); }

CommandShell commandShell() { return CommandShell::windowsCmd; }

std::string_view messageLineEnd() { return "\r\n"; }

}  // namespace talven::platform
