// Writing one record per WRITE to the output file (unit 8).
//
// Every column of the record, the first included, goes to the file
// unchanged, followed by CR LF. Bytes collect in a 1,024-byte buffer that is
// written whenever it is full and another byte must go in, and at the end
// of the run. An existing file is emptied at the first write.
#pragma once

#include <cstring>
#include <string_view>

#include "platform/platform.h"
#include "transport/units.h"

namespace talven {

namespace RecordWriter {

// writeRecord for every case but the short path below.
void writeRecordThroughUnit(std::string_view record);

// Appends one record to unit 8; the first WRITE connects it. Once a text
// file is being written, a record and its CR LF that fit in the room left
// in the buffer, as all but about one record in thirteen do, are copied in
// one go.
inline void writeRecord(std::string_view record) {
  Unit* const output = shortPathUnits.textOutput;
  if (output != nullptr &&
      record.size() + 2 <= static_cast<size_t>(outputBufferSize - output->outputLength)) {
    char* end = output->output.data() + output->outputLength;
    std::memcpy(end, record.data(), record.size());
    std::memcpy(end + record.size(), "\r\n", 2);
    output->outputLength += static_cast<int>(record.size()) + 2;
    return;
  }
  writeRecordThroughUnit(record);
}

}  // namespace RecordWriter

// Writes what is left in a text-file unit's buffer; on failure marks the
// unit failed and gives the failure.
platform::Failure flushOutputBuffer(Unit& unit);

}  // namespace talven
