// Writing one record per WRITE to the output file (unit 8).
//
// Every column of the record, the first included, goes to the file
// unchanged, followed by CR LF. Bytes collect in a 1,024-byte buffer that is
// written whenever it is full and another byte must go in, and at the end
// of the run. An existing file is emptied at the first write.
#pragma once

#include <array>
#include <string_view>

#include "platform/platform.h"
#include "transport/units.h"

namespace talven {

namespace RecordWriter {

// Appends one record to unit 8; the first WRITE connects it.
void writeRecord(std::string_view record);

// The same for a record of `length` columns that `layOut(columns)` lays
// out. Once a text file is being written, a record and its CR LF that fit
// in the room left in the buffer, as all but about one record in thirteen
// do, are laid out there at once; any other is laid out aside and written
// by writeRecord.
template <int length, typename LayOut>
inline void writeLaidOutRecord(LayOut layOut) {
  Unit* const output = shortPathUnits.textOutput;
  if (output != nullptr && length + 2 <= outputBufferSize - output->outputLength) {
    char* place = output->output.data() + output->outputLength;
    layOut(place);
    place[length] = '\r';
    place[length + 1] = '\n';
    output->outputLength += length + 2;
    return;
  }
  std::array<char, length> record;
  layOut(record.data());
  writeRecord(std::string_view(record.data(), record.size()));
}

}  // namespace RecordWriter

// Writes what is left in a text-file unit's buffer; on failure marks the
// unit failed and gives the failure. The screen is the caller's to flush
// first, so that what was shown comes before the file's bytes. The unit
// counts what the system stored, and of it the bytes up to the end of the
// last whole record, by what `recordsLength` says of the buffer.
platform::Failure flushOutputBuffer(Unit& unit);

}  // namespace talven
