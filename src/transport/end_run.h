// The end of a run, normal or after an error stop.
#pragma once

namespace talven {

// Prepares a run: the console on these descriptors, the command-line words,
// an empty unit table.
void startRun(int wordCount, const char* const* words, int keyboardFd, int screenFd,
              bool sharedConsole);

// Writes what the output file's buffer holds and closes the units in the
// order they were connected (the input file before the output file). A
// failure is reported once, with CLOSE, and makes the status 1.
void closeAllUnits();

// Closes everything, ends the pending screen line and exits with `status`.
[[noreturn]] void endRun(int status);

}  // namespace talven
