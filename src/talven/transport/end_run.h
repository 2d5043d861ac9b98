// The end of a run, normal or after an error stop.
#pragma once

namespace talven {

// Readies the closing for a new run: no close failure reported yet.
void startClosing();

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
