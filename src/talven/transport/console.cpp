// The screen buffer, carriage control and console records.
#include "transport/console.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "transport/error_stop.h"
#include "transport/system_failure.h"

namespace talven {
namespace {

bool sharedConsole = false;  // keyboard and screen are one terminal
// Used only while keyboard and screen are separate; keyboardState() passes over it when they are
// shared.
ConsoleState keyboardConsole;

// Empties the buffer whatever happens: after an earlier failure the waiting bytes are dropped and
// success is reported, so one broken screen is reported once.
platform::Failure drainScreen() {
  const int length = screen.length;
  // Cleared before the write, so a flush made during the error stop finds nothing to send again.
  screen.length = 0;
  if (screen.broken || length == 0) return {};
  const platform::Failure failure = platform::writeAll(screen.handle, screen.buffer.data(), length);
  if (failure.failed()) screen.broken = true;
  return failure;
}

}  // namespace

Screen screen;

void startConsole(platform::Handle screenHandle, bool shared) {
  screen.handle = screenHandle;
  screen.broken = false;
  screen.length = 0;
  sharedConsole = shared;
  screen.state = ConsoleState{};
  keyboardConsole = ConsoleState{};
}

bool consoleShared() { return sharedConsole; }
ConsoleState& screenState() { return screen.state; }
ConsoleState& keyboardState() { return sharedConsole ? screen.state : keyboardConsole; }

// Leaves linePending as it is. With 32760 bytes waiting, 20 more are split: 8 fill the buffer, it
// is flushed, and 12 start the next load. A buffer filled exactly waits for the next byte or
// flush.
void putScreenBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    if (screen.length == static_cast<int>(screen.buffer.size())) flushScreen();
    const size_t room = screen.buffer.size() - static_cast<size_t>(screen.length);
    const size_t count = std::min(room, bytes.size());
    std::memcpy(screen.buffer.data() + screen.length, bytes.data(), count);
    screen.length += static_cast<int>(count);
    bytes.remove_prefix(count);
  }
}

void flushScreen() {
  const platform::Failure failure = drainScreen();
  if (failure.failed()) stopOnSystemFailure(Operation::write, consoleName, failure);
}

void flushScreenQuietly() { drainScreen(); }

namespace {

// The carriage-control bytes a record's first character selects.
std::string_view carriageControl(char first, bool linePending) {
  // A pending line has not had its line end yet, so the codes for a new line supply it first. '0'
  // adds one more for the blank line, and '+' returns to the start of the same line to print over
  // it.
  switch (first) {
    case '0': return linePending ? "\r\n\r\n" : "\r\n";
    case '1': return "\r\n\f\b \r";
    case '+': return "\r";
    // A blank and any unlisted character count as single spacing; with nothing pending the cursor
    // is already at a line start.
    default: return linePending ? "\r\n" : "";
  }
}

}  // namespace

namespace ConsoleWriter {

void writeRecordByControl(std::string_view record) {
  // An empty record has no first character to read; as one blank it gives an empty line.
  if (record.empty()) record = " ";
  putScreenBytes(carriageControl(record.front(), screen.state.linePending));
  putScreenBytes(record.substr(1));
  screen.state.linePending = true;
}

}  // namespace ConsoleWriter

// The control bytes share the first write with the text. With 2 control bytes and 300 shown
// characters, the first write carries 2 + 254 and the second the other 46.
void writeDeviceRecord(platform::Handle handle, ConsoleState& state, std::string_view record,
                       std::string_view unitName) {
  if (record.empty()) record = " ";
  std::array<char, 256> bytes;
  const std::string_view control = carriageControl(record.front(), state.linePending);
  std::memcpy(bytes.data(), control.data(), control.size());
  int length = static_cast<int>(control.size());
  std::string_view shown = record.substr(1);
  // Screen output collected earlier must go out first to keep the order of the two streams.
  flushScreen();
  while (true) {
    const size_t count = std::min(bytes.size() - static_cast<size_t>(length), shown.size());
    std::memcpy(bytes.data() + length, shown.data(), count);
    length += static_cast<int>(count);
    shown.remove_prefix(count);
    const platform::Failure failure = platform::writeAll(handle, bytes.data(), length);
    if (failure.failed()) stopOnSystemFailure(Operation::write, unitName, failure);
    // Tested after the write, so a record with nothing to show still sends its control bytes.
    if (shown.empty()) break;
    length = 0;
  }
  state.linePending = true;
}

}  // namespace talven
