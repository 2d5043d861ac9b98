// Reading lines from standard input.
#include "transport/keyboard.h"

#include <array>
#include <cstring>

#include "transport/console.h"
#include "transport/error_stop.h"
#include "transport/system_io.h"

namespace talven {
namespace {

constexpr int answerBufferSize = 81;   // a file name, its line end included
constexpr int longestFileName = 79;

struct Keyboard {
  LineReader piped;                            // standard input cut into lines
  std::array<char, keyboardBlockSize> typed;   // the line a terminal read gave
};

Keyboard keyboard;

long readTerminal(char* buffer, int capacity) {
  int count = 0;
  const platform::Failure failure =
      platform::readSome(keyboard.piped.handle, buffer, capacity, count);
  if (failure.failed()) {
    errorStop(ErrorNumber::readFailed, Operation::read, consoleName,
              systemReasonDetail(ErrorNumber::readFailed, failure));
  }
  return count;
}

bool hasLineFeed(const char* bytes, long count) {
  return std::memchr(bytes, '\n', static_cast<size_t>(count)) != nullptr;
}

bool endsWithCtrlZ(std::string_view characters) {
  return !characters.empty() && characters.back() == '\x1a';
}

// A typed line longer than the buffer leaves its rest in the terminal;
// it is read and dropped so that it does not answer the next question.
void dropRestOfTypedLine() {
  std::array<char, keyboardBlockSize> rest;
  long count;
  do {
    count = readTerminal(rest.data(), static_cast<int>(rest.size()));
  } while (count > 0 && !hasLineFeed(rest.data(), count));
}

}  // namespace

void startKeyboard(platform::Handle handle) {
  startLineReader(keyboard.piped, handle, keyboardBlockSize);
}

bool readKeyboardRecord(ReadLine& line) {
  if (consoleShared()) {
    const long count = readTerminal(keyboard.typed.data(), keyboardBlockSize);
    if (count == 0) return false;
    if (count == keyboardBlockSize && keyboard.typed[keyboardBlockSize - 1] != '\n') {
      errorStop(ErrorNumber::keyboardLineTooLong, Operation::read, consoleName);
    }
    line.characters = charactersOfLine(std::string_view(keyboard.typed.data(), count));
  } else if (!readNextLine(keyboard.piped, consoleName, line)) {
    return false;
  }
  return !endsWithCtrlZ(line.characters);
}

bool readFileNameAnswer(ReadLine& line) {
  if (consoleShared()) {
    const long count = readTerminal(keyboard.typed.data(), answerBufferSize);
    if (count == 0) return false;
    if (count == answerBufferSize && !hasLineFeed(keyboard.typed.data(), count)) {
      dropRestOfTypedLine();
    }
    line.characters = charactersOfLine(std::string_view(keyboard.typed.data(), count));
  } else if (!readNextLine(keyboard.piped, consoleName, line)) {
    return false;
  }
  line.characters = line.characters.substr(0, longestFileName);
  return true;
}

}  // namespace talven
