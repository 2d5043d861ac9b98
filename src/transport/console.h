// The console: the screen (unit 6), the keyboard (unit 5), and the
// carriage-control rule by which a record is placed on a console device.
//
// The first column of every console record is carriage control and is not
// shown. A record's own line end is written only when the next record, a
// keyboard read or the end of the run comes, so the cursor waits at the end
// of the last record shown (linePending).
//
// When standard input and standard output are both terminals, the keyboard
// and the screen share one console state: a keyboard read first ends the
// pending screen line, so the answer is typed on the line below the prompt.
//
// Screen output is collected and written in large pieces; it is flushed
// before every read of standard input, every write to another stream and at
// the end of the run, so the bytes and their order are as if each record
// went out at once.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace talven {

// The console's name in error reports, whichever stream failed.
inline constexpr std::string_view consoleName = "CON";

struct ConsoleState {
  bool linePending = false;  // a record is shown and its line not yet ended
};

// Connects the screen (unit 6) to this stream; `shared` when the
// keyboard and the screen are both terminals. Clears the screen buffer and
// both console states.
void startConsole(platform::Handle screenHandle, bool shared);

bool consoleShared();
ConsoleState& screenState();
ConsoleState& keyboardState();  // the screen's own state when shared

// Appends bytes to the screen's pending output.
void putScreenBytes(std::string_view bytes);

// Writes the pending screen output; a failure stops the run (WRITE, "CON").
void flushScreen();

// Writes the pending screen output, and on failure only marks the screen
// broken so nothing more is sent to it. For the error stop, which must not
// stop again.
void flushScreenQuietly();

// The carriage-control bytes a record's first character selects.
std::string_view carriageControl(char first, bool linePending);

namespace ConsoleWriter {
// Shows one record on the screen (unit 6).
void writeRecord(std::string_view record);
}  // namespace ConsoleWriter

// The room for a record of `length` columns whose first column is a blank,
// taken at the end of the screen buffer when a record is shown and the
// buffer holds the CR LF that ends its line and the new record's shown
// columns without being written out. The CR LF is in place; the place of
// the record's second column is given, and the shown columns are the
// caller's to fill at once. Null otherwise; ConsoleWriter::writeRecord then
// takes the record.
char* reserveBlankLedRecord(int length);

// Shows one record on a console-kind device unit (standard error, the null
// device, a printer, a serial port); each record is written at once.
void writeDeviceRecord(platform::Handle handle, ConsoleState& state, std::string_view record,
                       std::string_view unitName);

}  // namespace talven
