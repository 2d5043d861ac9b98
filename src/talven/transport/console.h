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

#include <array>
#include <cstring>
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

// The screen's pending output and line state, which the short path of
// ConsoleWriter::writeRecord works on directly.
struct Screen {
  platform::Handle handle = platform::noHandle;  // standard output
  bool broken = false;                           // a write failed: nothing more goes out
  int length = 0;                                // bytes waiting in `buffer`
  ConsoleState state;                            // the screen's line state
  std::array<char, 32768> buffer;
};
extern Screen screen;

namespace ConsoleWriter {

// writeRecord for every case but the short path below.
void writeRecordByControl(std::string_view record);

// Shows one record on the screen (unit 6). A record whose first column is a
// blank while a line is pending, as every report line is, shows as CR LF
// and its columns from the second on; when the buffer holds them without
// being written out they are placed at once.
inline void writeRecord(std::string_view record) {
  const auto shown = static_cast<int>(record.size()) - 1;
  if (screen.state.linePending && shown >= 0 && record[0] == ' ' &&
      2 + shown <= static_cast<int>(screen.buffer.size()) - screen.length) {
    char* place = screen.buffer.data() + screen.length;
    place[0] = '\r';
    place[1] = '\n';
    std::memcpy(place + 2, record.data() + 1, static_cast<size_t>(shown));
    screen.length += 2 + shown;
    return;
  }
  writeRecordByControl(record);
}

}  // namespace ConsoleWriter

// Shows one record on a console-kind device unit (standard error, the null
// device, a printer, a serial port); each record is written at once.
void writeDeviceRecord(platform::Handle handle, ConsoleState& state, std::string_view record,
                       std::string_view unitName);

}  // namespace talven
