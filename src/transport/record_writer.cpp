// The WRITE side of the units.
#include "transport/record_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "transport/console.h"
#include "transport/error_stop.h"
#include "transport/file_connection.h"
#include "transport/system_io.h"

namespace talven {
namespace {

[[noreturn]] void stopWriting(Unit& unit, int failure) {
  unit.failed = true;
  const ErrorNumber number = errorForWrite(failure);
  errorStop(number, Operation::write, unit.name.view(), systemReasonDetail(number, failure));
}

// The file is cut off where writing begins: a file that already existed
// holds exactly the new records afterwards. Devices are just written.
void startWriting(Unit& unit) {
  unit.writing = true;
  if (!unit.regularFile) return;
  const off_t position = ::lseek(unit.fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(unit.fd, position) != 0) stopWriting(unit, errno);
}

void appendToBuffer(Unit& unit, std::string_view bytes) {
  while (!bytes.empty()) {
    if (unit.outputLength == outputBufferSize) {
      const int failure = flushOutputBuffer(unit);
      if (failure != 0) stopWriting(unit, failure);
    }
    const size_t room = static_cast<size_t>(outputBufferSize - unit.outputLength);
    const size_t count = std::min(room, bytes.size());
    std::memcpy(unit.output.data() + unit.outputLength, bytes.data(), count);
    unit.outputLength += static_cast<int>(count);
    bytes.remove_prefix(count);
  }
}

// The record and its CR LF. When both fit in the room left, as they do for
// all but about one record in thirteen, they are copied in one go.
void appendRecord(Unit& unit, std::string_view record) {
  char* end = unit.output.data() + unit.outputLength;
  if (record.size() + 2 <= static_cast<size_t>(outputBufferSize - unit.outputLength)) {
    std::memcpy(end, record.data(), record.size());
    std::memcpy(end + record.size(), "\r\n", 2);
    unit.outputLength += static_cast<int>(record.size()) + 2;
    return;
  }
  appendToBuffer(unit, record);
  appendToBuffer(unit, "\r\n");
}

}  // namespace

int flushOutputBuffer(Unit& unit) {
  const int length = unit.outputLength;
  unit.outputLength = 0;
  if (length == 0 || unit.failed) return 0;
  flushScreen();
  const int failure = writeAll(unit.fd, unit.output.data(), length);
  if (failure != 0) unit.failed = true;
  return failure;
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
    case Device::console:
      ConsoleWriter::writeRecord(record);
      return;
    default:
      writeDeviceRecord(unit->fd, unit->console, record, unit->name.view());
      return;
  }
}

}  // namespace RecordWriter
}  // namespace talven
