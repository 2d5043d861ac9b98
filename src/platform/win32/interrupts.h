// Ctrl-C and Ctrl-Break as the reads and the waits of the platform layer
// meet them.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace talven::platform {

// Called before every read: the test seam's Ctrl-C comes here when it is due.
void beforeEachRead();

// Waits for a program this one started to end. Ctrl-C reaches that program
// too, which ends itself or is ended within its grace time; this program
// ends after it, so an interrupt during the wait counts as noticed.
void waitForProcess(HANDLE process);

// Only for the programs that asked for it (recordEndingSignals): talven
// writes a record whole once it has begun it.
bool shortWriteEndsAtInterrupt();

// A file the program made for itself and has not yet renamed or removed:
// the handler removes it before it ends the process.
void holdRemovedAtEnd(const std::wstring& path);
void releaseRemovedAtEnd(const std::wstring& path);

}  // namespace talven::platform
