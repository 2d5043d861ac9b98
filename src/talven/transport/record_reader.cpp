// The READ side of the units.
#include "transport/record_reader.h"

#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/error_stop.h"
#include "transport/file_connection.h"
#include "transport/keyboard.h"
#include "transport/units.h"

namespace talven::RecordReader {
namespace {

// With keyboard and screen one terminal, the line of the last record shown
// is ended before the user types, so the answer goes on the line below.
bool readConsoleLine(ReadLine& line) {
  if (consoleShared() && keyboardState().linePending) putScreenBytes("\r\n");
  flushScreen();
  return readKeyboardLine(line);
}

}  // namespace

bool readLine(std::int16_t unitNumber, ReadLine& line) {
  if (unitNumber == keyboardUnit) {
    if (!readConsoleLine(line)) {
      errorStop(ErrorNumber::endOfKeyboardInput, Operation::read, consoleName);
    }
    return true;
  }
  stopIfInterrupted();
  Unit* unit = findUnit(unitNumber);
  if (unit == nullptr) unit = &connectUnit(unitNumber, Operation::read);
  if (unit->atEnd) errorStop(ErrorNumber::readAfterEnd, Operation::read, unit->name.view());
  unit->writing = false;
  // A device may wait for its data; what is shown so far must not wait too.
  if (unit->device != Device::none) flushScreen();
  const bool taken = unit->device == Device::console
                         ? readConsoleLine(line)
                         : takeNextLine(unit->reader, unit->name.view(), line);
  unit->atEnd = !taken;
  if (taken) ++unit->linesRead;
  // A text file's next lines may take the short path, until its end.
  const bool textInput = unitNumber == inputUnit && unit->device == Device::none && taken;
  shortPathUnits.textInput = textInput ? unit : nullptr;
  return taken;
}

void finishLine(std::int16_t unitNumber) {
  // A file's line was taken through its LF when it was read.
  const Unit* unit = findUnit(unitNumber);
  if (unitNumber == keyboardUnit || (unit != nullptr && unit->device == Device::console)) {
    keyboardState().linePending = false;
  }
}

LineNumber lineNumber(std::int16_t unitNumber) {
  const Unit* unit = findUnit(unitNumber);
  return unit != nullptr ? unit->linesRead : 0;
}

std::string_view unitName(std::int16_t unitNumber) {
  if (unitNumber == keyboardUnit) return consoleName;
  const Unit* unit = findUnit(unitNumber);
  return unit != nullptr ? unit->name.view() : std::string_view();
}

}  // namespace talven::RecordReader
