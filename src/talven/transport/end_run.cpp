// Starting and ending a run.
#include "transport/end_run.h"

#include <cstdlib>

#include "transport/console.h"
#include "transport/error_stop.h"
#include "transport/record_writer.h"
#include "transport/system_failure.h"
#include "transport/units.h"

namespace talven {
namespace {

bool closeFailureReported = false;

void reportCloseFailure(const Unit& unit, platform::Failure failure) {
  if (closeFailureReported) return;
  closeFailureReported = true;
  stopOnSystemFailure(Operation::close, unit.name.view(), failure);
}

bool isStandardStream(platform::Handle handle) {
  return handle == platform::standardInput() || handle == platform::standardOutput() ||
         handle == platform::standardError();
}

// After an interrupt a file keeps whole records only: a write the
// interrupt or a failure cut short may have stored part of one. A pipe or
// a device keeps what it took.
platform::Failure cutBackToWholeRecords(const Unit& unit) {
  if (!platform::interruptRecorded() || !unit.regularFile) return {};
  const platform::Failure moved = platform::moveToPosition(unit.handle, unit.storedRecordsEnd);
  return moved.failed() ? moved : platform::cutOffAtPosition(unit.handle);
}

// The closing comes between two records, so the buffer holds whole ones.
platform::Failure writeLastRecords(Unit& unit) {
  unit.recordsLength = unit.outputLength;
  const platform::Failure written = flushOutputBuffer(unit);
  const platform::Failure cut = cutBackToWholeRecords(unit);
  return written.failed() ? written : cut;
}

void closeUnit(Unit& unit) {
  if (unit.device == Device::none && unit.writing) {
    const platform::Failure failure = writeLastRecords(unit);
    if (failure.failed()) reportCloseFailure(unit, failure);
  }
  if (unit.device != Device::none && unit.device != Device::console && unit.console.linePending) {
    unit.console.linePending = false;
    platform::writeAll(unit.handle, "\r\n", 2);
  }
  // The standard streams stay open for the report and the pending line end.
  if (unit.handle == platform::noHandle || isStandardStream(unit.handle)) return;
  const platform::Failure failure = platform::closeHandle(unit.handle);
  if (failure.failed() && unit.writing) reportCloseFailure(unit, failure);
}

void endScreenLine() {
  if (screenState().linePending) {
    screenState().linePending = false;
    putScreenBytes("\r\n");
  }
}

// An interrupt that came at any time before the end ends the process as
// the interrupt would, so that a calling shell loop stops too.
[[noreturn]] void endProcess(int status) {
  if (platform::interruptRecorded()) platform::endAsInterrupted();
  platform::waitIfWindowClosesAtEnd();
  std::_Exit(status);
}

}  // namespace

void startClosing() { closeFailureReported = false; }

void closeAllUnits() {
  for (int slot = 0; slot < unitSlotCount; ++slot) {
    Unit* unit = unitInSlot(slot);
    if (unit == nullptr) continue;
    // The slot is freed first: a failure reported from here ends the run
    // again, and that closing must not meet this unit a second time.
    freeSlot(slot);
    closeUnit(*unit);
  }
}

void closeRun(ScreenFailures screenFailures) {
  const auto flush = screenFailures == ScreenFailures::stop ? flushScreen : flushScreenQuietly;
  // Before any file's last bytes: a screen that fails here stops the run,
  // and that stop still writes them.
  flush();
  closeAllUnits();
  endScreenLine();
  flush();
}

void endRun(int status) {
  closeRun(ScreenFailures::stop);
  endProcess(status);
}

void stopForInterrupt() {
  // The user asked for the end: nothing is reported of a screen that went
  // with the interrupt, as the reader of a pipeline does.
  closeRun(ScreenFailures::ignore);
  platform::endAsInterrupted();
}

void stopIfInterrupted() {
  if (platform::interruptRecorded()) stopForInterrupt();
}

}  // namespace talven
