// The console in its own characters: what the program writes to it and
// reads from it is UTF-8, the console's side is UTF-16. Pipes and files
// never come here.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace talven::platform {

// Notes which standard handles are consoles, once at the start of a run.
void noteStandardConsoles();

bool isConsoleOutput(HANDLE handle);
bool isConsoleInput(HANDLE handle);

// Writes UTF-8 bytes as the characters they spell. A letter split between
// two calls is completed by the next one.
Failure writeConsoleText(HANDLE handle, const char* bytes, long count);

// Reads the typed line as UTF-8, its CR LF ending in LF only, as a terminal
// gives it: up to `capacity` bytes a call, the rest of the line at the next.
// `count` 0 at the end of input.
Failure readConsoleText(HANDLE handle, char* buffer, int capacity, int& count);

}  // namespace talven::platform
