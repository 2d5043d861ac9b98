// Whether the run, at its end, waits for Enter before its console window
// closes.
//
// A window that Windows opened for talven.exe alone (a double-click in
// Explorer, a file dropped on the program) closes the moment the process
// ends, taking the report or the error with it. Only then does the program
// ask for Enter first; a pipe, a file, a cmd window, a .bat file or a task
// without a visible window never waits.
#pragma once

namespace talven::platform {

// What the system says about the console, as plain values.
struct ConsoleFacts {
  bool inputIsConsole = false;     // standard input is a console handle
  bool outputIsConsole = false;    // standard output is a console handle
  bool windowVisible = false;      // the console has a window, and it is shown
  unsigned attachedProcesses = 0;  // processes attached to the console, this one included
};

// The line shown before the wait; the cursor waits after it.
inline constexpr const char* closingWaitLine = "Press Enter to close this window.";

bool waitsBeforeClosing(const ConsoleFacts& facts);

}  // namespace talven::platform
