// Console output through WriteConsoleW and input through ReadConsoleW, so
// that names and typed answers in any script show and arrive as they are,
// whatever the console's code page.
#include "platform/win32/console.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/win32/failure.h"
#include "platform/win32/wide_text.h"

namespace talven::platform {
namespace {

struct ConsoleOutput {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::array<char, 4> carried{};  // the start of a letter the last write split
  int carriedLength = 0;
};

struct StandardConsoles {
  HANDLE input = INVALID_HANDLE_VALUE;
  std::array<ConsoleOutput, 2> outputs;  // standard output, standard error
};

StandardConsoles consoles;

// The typed line not yet handed to the program.
struct TypedLine {
  std::string bytes;
  size_t taken = 0;
};

TypedLine typed;

bool isConsoleHandle(HANDLE handle) {
  unsigned long mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

ConsoleOutput* outputFor(HANDLE handle) {
  for (ConsoleOutput& output : consoles.outputs) {
    if (output.handle == handle && handle != INVALID_HANDLE_VALUE) return &output;
  }
  return nullptr;
}

// Bytes at the end that begin a letter whose other bytes are still to come.
int incompleteTail(std::string_view text) {
  const int size = static_cast<int>(text.size());
  for (int back = 1; back <= std::min(3, size); ++back) {
    const auto c = static_cast<unsigned char>(text[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

Failure writeWide(HANDLE handle, std::wstring_view text) {
  while (!text.empty()) {
    unsigned long written = 0;
    const auto count = static_cast<unsigned long>(std::min<size_t>(text.size(), 16384));
    if (::WriteConsoleW(handle, text.data(), count, &written, nullptr) == 0) {
      return lastWindowsFailure();
    }
    if (written == 0) return failureFromWindowsError(ERROR_WRITE_FAULT);
    text.remove_prefix(written);
  }
  return {};
}

// Ctrl-C ends a console read before the handler, which the system runs on
// a thread of its own, has recorded it.
void waitForHandler() {
  for (int tries = 0; tries < 50 && !interruptRecorded(); ++tries) ::Sleep(10);
}

// One whole typed line, through its LF, or nothing at the end of input.
Failure readTypedLine(HANDLE handle, std::wstring& line) {
  std::array<wchar_t, 1024> piece;
  for (;;) {
    unsigned long got = 0;
    if (::ReadConsoleW(handle, piece.data(), static_cast<unsigned long>(piece.size()), &got,
                       nullptr) == 0) {
      const Failure failure = lastWindowsFailure();
      waitForHandler();
      return failure;
    }
    if (got == 0) {
      waitForHandler();
      return {};
    }
    line.append(piece.data(), got);
    if (line.back() == L'\n') return {};
  }
}

}  // namespace

void noteStandardConsoles() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  consoles.input = isConsoleHandle(input) ? input : INVALID_HANDLE_VALUE;
  const std::array<unsigned long, 2> which{STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (size_t index = 0; index < which.size(); ++index) {
    const HANDLE output = ::GetStdHandle(which[index]);
    consoles.outputs[index] = ConsoleOutput{};
    if (isConsoleHandle(output)) consoles.outputs[index].handle = output;
  }
}

bool isConsoleOutput(HANDLE handle) { return outputFor(handle) != nullptr; }

bool isConsoleInput(HANDLE handle) {
  return handle == consoles.input && handle != INVALID_HANDLE_VALUE;
}

Failure writeConsoleText(HANDLE handle, const char* bytes, long count) {
  ConsoleOutput& output = *outputFor(handle);
  std::string text(output.carried.data(), static_cast<size_t>(output.carriedLength));
  text.append(bytes, static_cast<size_t>(count));
  const int tail = incompleteTail(text);
  output.carriedLength = tail;
  std::memcpy(output.carried.data(), text.data() + text.size() - tail, static_cast<size_t>(tail));
  text.resize(text.size() - static_cast<size_t>(tail));
  return writeWide(handle, wideFromUtf8(text));
}

Failure readConsoleText(HANDLE handle, char* buffer, int capacity, int& count) {
  if (typed.taken == typed.bytes.size()) {
    std::wstring line;
    const Failure failure = readTypedLine(handle, line);
    if (failure.failed()) return failure;
    typed.bytes = utf8FromWide(line);
    typed.taken = 0;
    // The program takes a typed line as a terminal gives it: LF alone.
    if (typed.bytes.ends_with("\r\n")) typed.bytes.erase(typed.bytes.size() - 2, 1);
  }
  const size_t given = std::min(typed.bytes.size() - typed.taken, static_cast<size_t>(capacity));
  std::memcpy(buffer, typed.bytes.data() + typed.taken, given);
  typed.taken += given;
  count = static_cast<int>(given);
  return {};
}

}  // namespace talven::platform
