// Writing one record per WRITE to the output file (unit 8).
//
// Every column of the record, the first included, goes to the file
// unchanged, followed by CR LF. Bytes collect in a 1,024-byte buffer that is
// written whenever it is full and another byte must go in, and at the end
// of the run. An existing file is emptied at the first write.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "transport/units.h"

namespace talven {

namespace RecordWriter {
// Appends one record to unit 8; the first WRITE connects it.
void writeRecord(std::string_view record);
}  // namespace RecordWriter

// The room for a record of `length` columns and its CR LF, taken at the
// end of the buffer of a text file already being written, when the buffer
// holds them without being written out: the CR LF is in place and the
// columns are the caller's to fill at once. Null for any other unit or
// when the room is short; writeRecord then takes the record.
inline char* reserveRecord(Unit& unit, int length) {
  if (unit.device != Device::none || !unit.writing || unit.atEnd ||
      length + 2 > outputBufferSize - unit.outputLength) {
    return nullptr;
  }
  char* place = unit.output.data() + unit.outputLength;
  unit.outputLength += length + 2;
  place[length] = '\r';
  place[length + 1] = '\n';
  return place;
}

// Writes what is left in a text-file unit's buffer; on failure marks the
// unit failed and gives the failure. The screen is the caller's to flush
// first, so that what was shown comes before the file's bytes.
platform::Failure flushOutputBuffer(Unit& unit);

}  // namespace talven
