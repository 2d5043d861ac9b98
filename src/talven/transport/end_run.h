// The end of a run, normal, after an error stop, or after an interrupt.
#pragma once

namespace talven {

// Readies the closing for a new run: no close failure reported yet.
void startClosing();

// Writes what the output file's buffer holds and closes the units in the
// order they were connected (the input file before the output file). A
// failure is reported once, with CLOSE, and makes the status 1.
void closeAllUnits();

// What the closing does when the screen fails: stop the run with its
// report, or go on without it.
enum class ScreenFailures { stop, ignore };

// The closing steps of every end of a run: the screen's pending bytes,
// every unit closed, the pending screen line ended, the screen written.
// After an interrupt an output file is cut back to its last whole record.
void closeRun(ScreenFailures screenFailures);

// Closes everything and exits with `status`; after an interrupt that came
// on the way, the process ends as the interrupt ends it instead.
[[noreturn]] void endRun(int status);

// The end of a run after an interrupt (see platform::recordInterrupts): the
// closing as at any stop, no report, and the end as the interrupt would
// have ended the process.
[[noreturn]] void stopForInterrupt();

// At a record boundary: stops the run if an interrupt has come.
void stopIfInterrupted();

}  // namespace talven
