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

void closeUnit(Unit& unit) {
  if (unit.device == Device::none && unit.writing) {
    const platform::Failure failure = flushOutputBuffer(unit);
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

void endRun(int status) {
  // Before any file's last bytes: a screen that fails here stops the run,
  // and that stop still writes them.
  flushScreen();
  closeAllUnits();
  endScreenLine();
  flushScreen();
  platform::waitIfWindowClosesAtEnd();
  std::_Exit(status);
}

void stopIfInterrupted() {
  if (!platform::interruptCame()) return;
  // The user asked for the end: the files are closed as at an error stop,
  // with nothing to report.
  flushScreenQuietly();
  closeAllUnits();
  endScreenLine();
  flushScreenQuietly();
  std::_Exit(platform::interruptedExitStatus());
}

}  // namespace talven
