// The WRITE side of the units.
#include "transport/record_writer.h"

#include <algorithm>
#include <cstring>

#include "transport/console.h"
#include "transport/error_stop.h"
#include "transport/file_connection.h"
#include "transport/system_failure.h"

namespace talven {
namespace {

[[noreturn]] void stopWriting(Unit& unit, platform::Failure failure) {
  unit.failed = true;
  stopOnSystemFailure(Operation::write, unit.name.view(), failure);
}

// The file is cut off where writing begins: a file that already existed
// holds exactly the new records afterwards. Devices are just written.
void startWriting(Unit& unit) {
  unit.writing = true;
  if (unit.regularFile) {
    const platform::Failure failure = platform::cutOffAtPosition(unit.handle);
    if (failure.failed()) stopWriting(unit, failure);
  }
  shortPathUnits.textOutput = &unit;
}

void appendToBuffer(Unit& unit, std::string_view bytes) {
  while (!bytes.empty()) {
    if (unit.outputLength == outputBufferSize) {
      const platform::Failure failure = flushOutputBuffer(unit);
      if (failure.failed()) stopWriting(unit, failure);
    }
    const size_t room = static_cast<size_t>(outputBufferSize - unit.outputLength);
    const size_t count = std::min(room, bytes.size());
    std::memcpy(unit.output.data() + unit.outputLength, bytes.data(), count);
    unit.outputLength += static_cast<int>(count);
    bytes.remove_prefix(count);
  }
}

// The record and its CR LF. When both fit in the room left, as they do for
// all but about one record in thirteen, they are copied in one go. A record
// that fills the buffer is preceded by the screen's flush that the block's
// write needs: a screen that fails then stops the run between two records,
// and the buffer holds whole records only.
void appendRecord(Unit& unit, std::string_view record) {
  char* end = unit.output.data() + unit.outputLength;
  if (record.size() + 2 <= static_cast<size_t>(outputBufferSize - unit.outputLength)) {
    std::memcpy(end, record.data(), record.size());
    std::memcpy(end + record.size(), "\r\n", 2);
    unit.outputLength += static_cast<int>(record.size()) + 2;
    return;
  }
  flushScreen();
  // The buffer is written in the middle of this record: what it holds
  // before it is whole records.
  unit.recordsLength = unit.outputLength;
  appendToBuffer(unit, record);
  appendToBuffer(unit, "\r\n");
}

}  // namespace

// The bytes leave the buffer only once written. After a failed write the
// unit is written no more: what the system stored stays as it is.
platform::Failure flushOutputBuffer(Unit& unit) {
  if (unit.outputLength == 0 || unit.failed) return {};
  const platform::Failure failure =
      platform::writeAll(unit.handle, unit.output.data(), unit.outputLength);
  if (failure.failed()) {
    unit.failed = true;
    return failure;
  }
  if (unit.recordsLength > 0) unit.storedRecordsEnd = unit.stored + unit.recordsLength;
  unit.stored += unit.outputLength;
  unit.outputLength = 0;
  unit.recordsLength = 0;
  return {};
}

namespace RecordWriter {

void writeRecord(std::string_view record) {
  Unit* unit = findUnit(outputUnit);
  if (unit == nullptr) unit = &connectUnit(outputUnit, Operation::write);
  if (unit->atEnd) errorStop(ErrorNumber::readAfterEnd, Operation::write, unit->name.view());
  switch (unit->device) {
    case Device::none:
      if (!unit->writing) startWriting(*unit);
      appendRecord(*unit, record);
      return;
    case Device::console: ConsoleWriter::writeRecord(record); return;
    default: writeDeviceRecord(unit->handle, unit->console, record, unit->name.view()); return;
  }
}

}  // namespace RecordWriter
}  // namespace talven
