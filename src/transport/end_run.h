// The end of a run, normal or after an error stop.
#pragma once

#include "platform/platform.h"

namespace talven {

// Prepares a run: the console on these streams, the command-line words,
// an empty unit table.
void startRun(int wordCount, const char* const* words, platform::Handle keyboard,
              platform::Handle screen, bool sharedConsole);

// Writes what the output file's buffer holds and closes the units in the
// order they were connected (the input file before the output file). A
// failure is reported once, with CLOSE, and makes the status 1.
void closeAllUnits();

// Closes everything, ends the pending screen line and exits with `status`.
[[noreturn]] void endRun(int status);

// After Ctrl-C or Ctrl-Break (where the system leaves it to the program):
// closes everything as at an error stop, reports nothing, and exits with
// the system's status for an interrupted program. Otherwise returns.
void stopIfInterrupted();

}  // namespace talven
