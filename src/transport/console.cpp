// The screen buffer, carriage control and console records.
#include "transport/console.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "transport/error_stop.h"
#include "transport/system_io.h"

namespace talven {
namespace {

// Collects screen output in one buffer and turns each record's first column into line-control
// bytes. ConsoleWriter::writeRecord passes those bytes and the remaining columns to
// putScreenBytes, which calls flushScreen when the buffer is full; reserveBlankLedRecord instead
// lets its caller fill the buffer directly. Device records bypass the buffer, but
// writeDeviceRecord flushes it first to keep the order. startConsole must run before any output,
// since until then the screen has no handle.
struct Screen {
  platform::Handle handle = platform::noHandle;
  bool broken = false;           // a write failed: nothing more goes out
  int length = 0;                // bytes waiting in `buffer`
  std::array<char, 32768> buffer;
};

Screen screen;
bool sharedConsole = false;  // keyboard and screen are one terminal
ConsoleState screenConsole;
ConsoleState keyboardConsole;

platform::Failure drainScreen() {
  const int length = screen.length;
  // Cleared before the write, so a failed write's bytes are dropped and a later quiet flush cannot
  // send them again. A broken screen discards its output here too, which leaves putScreenBytes
  // room to go on.
  screen.length = 0;
  if (screen.broken || length == 0) return {};
  const platform::Failure failure = platform::writeAll(screen.handle, screen.buffer.data(), length);
  if (failure.failed()) screen.broken = true;
  return failure;
}

}  // namespace

void startConsole(platform::Handle screenHandle, bool shared) {
  screen.handle = screenHandle;
  screen.broken = false;
  screen.length = 0;
  sharedConsole = shared;
  screenConsole = ConsoleState{};
  keyboardConsole = ConsoleState{};
}

bool consoleShared() { return sharedConsole; }
ConsoleState& screenState() { return screenConsole; }
ConsoleState& keyboardState() { return sharedConsole ? screenConsole : keyboardConsole; }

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
  if (failure.failed()) {
    const ErrorNumber number = errorForWrite(failure);
    errorStop(number, Operation::write, consoleName, systemReasonDetail(number, failure));
  }
}

void flushScreenQuietly() { drainScreen(); }

std::string_view carriageControl(char first, bool linePending) {
  switch (first) {
    // A pending line needs one CR LF to end it and a second to leave a blank line; with none
    // pending, one is enough.
    case '0': return linePending ? "\r\n\r\n" : "\r\n";
    case '1': return "\r\n\f\b \r";
    case '+': return "\r";
    default: return linePending ? "\r\n" : "";
  }
}

namespace ConsoleWriter {

void writeRecord(std::string_view record) {
  // An empty record becomes one blank, so front() and substr(1) below stay valid.
  if (record.empty()) record = " ";
  putScreenBytes(carriageControl(record.front(), screenConsole.linePending));
  putScreenBytes(record.substr(1));
  screenConsole.linePending = true;
}

}  // namespace ConsoleWriter

char* reserveBlankLedRecord(int length) {
  // A blank first column selects CR LF when a line is pending, and then
  // the record's columns from the second one on are shown.
  const int bytes = 2 + length - 1;
  if (!screenConsole.linePending || bytes > static_cast<int>(screen.buffer.size()) - screen.length) {
    return nullptr;
  }
  char* place = screen.buffer.data() + screen.length;
  // The columns count as pending before they are filled: a flush before the caller fills them
  // would send whatever the buffer held.
  screen.length += bytes;
  place[0] = '\r';
  place[1] = '\n';
  return place + 2;
}

void writeDeviceRecord(platform::Handle handle, ConsoleState& state, std::string_view record,
                       std::string_view unitName) {
  if (record.empty()) record = " ";
  // The longest control string is 6 bytes, so it fits. A 300-column record with a blank first
  // column, after a pending line, goes out as 2 + 254 bytes, then 45.
  std::array<char, 256> bytes;
  const std::string_view control = carriageControl(record.front(), state.linePending);
  std::memcpy(bytes.data(), control.data(), control.size());
  int length = static_cast<int>(control.size());
  std::string_view shown = record.substr(1);
  flushScreen();
  while (true) {
    const size_t count = std::min(bytes.size() - static_cast<size_t>(length), shown.size());
    std::memcpy(bytes.data() + length, shown.data(), count);
    length += static_cast<int>(count);
    shown.remove_prefix(count);
    const platform::Failure failure = platform::writeAll(handle, bytes.data(), length);
    if (failure.failed()) {
      const ErrorNumber number = errorForWrite(failure);
      errorStop(number, Operation::write, unitName, systemReasonDetail(number, failure));
    }
    // Tested after the write, so a record with no shown columns still sends its control bytes.
    if (shown.empty()) break;
    length = 0;
  }
  state.linePending = true;
}

}  // namespace talven
