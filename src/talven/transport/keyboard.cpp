// Reading lines from standard input.
#include "transport/keyboard.h"

#include <array>
#include <cstring>
#include <span>

#include "transport/console.h"
#include "transport/error_stop.h"
#include "transport/system_failure.h"
#include "transport/units.h"

namespace talven {
namespace {

// An answer that fills this room is longer than any name the system opens,
// in the pair of double quotes a Windows answer may carry around it.
constexpr int answerRoomSize = longestUnitName + 3;

// A piped line that spans blocks is gathered in the answer's room: what a
// READ takes of a keyboard line lies well within it.
struct Keyboard {
  LineSource piped;                                // standard input cut into lines
  std::array<char, keyboardBlockSize> pipedBlock;  // the block in hand
  std::array<char, keyboardBlockSize> typed;       // the line a terminal read gave
  std::array<char, answerRoomSize> answer;         // an answer to the file-name prompt
};

Keyboard keyboard;

long readTerminal(char* buffer, int capacity) {
  int count = 0;
  const platform::Failure failure =
      platform::readSome(keyboard.piped.handle, buffer, capacity, count);
  if (failure.failed()) stopOnSystemFailure(Operation::read, consoleName, failure);
  return count;
}

bool hasLineFeed(const char* bytes, long count) {
  return std::memchr(bytes, '\n', static_cast<size_t>(count)) != nullptr;
}

bool endsWithCtrlZ(std::string_view characters) {
  return !characters.empty() && characters.back() == '\x1a';
}

// A typed line longer than the buffer leaves its rest in the terminal;
// it is read and dropped so that it neither answers the next question nor
// reaches the shell after the run. Later lines typed ahead stay.
void dropRestOfTypedLine() {
  std::array<char, keyboardBlockSize> rest;
  long count;
  do {
    count = readTerminal(rest.data(), static_cast<int>(rest.size()));
  } while (count > 0 && !hasLineFeed(rest.data(), count));
}

// A terminal gives a typed line over as many reads as it takes; the answer
// is read on to its line feed, and what does not fit in `room` is dropped.
long readTypedAnswer(std::span<char> room) {
  long filled = 0;
  for (;;) {
    const long count = readTerminal(room.data() + filled, static_cast<int>(room.size() - filled));
    if (count == 0) return filled;
    if (hasLineFeed(room.data() + filled, count)) return filled + count;
    filled += count;
    if (filled == static_cast<long>(room.size())) {
      dropRestOfTypedLine();
      return filled;
    }
  }
}

}  // namespace

void startKeyboard(platform::Handle handle) {
  startLineSource(keyboard.piped, handle, keyboard.pipedBlock, keyboard.answer);
}

bool readKeyboardLine(ReadLine& line) {
  if (consoleShared()) {
    const long count = readTerminal(keyboard.typed.data(), keyboardBlockSize);
    if (count == 0) return false;
    if (count == keyboardBlockSize && keyboard.typed[keyboardBlockSize - 1] != '\n') {
      dropRestOfTypedLine();
      errorStop(ErrorNumber::keyboardLineTooLong, Operation::read, consoleName);
    }
    line.characters = lineCharacters(std::string_view(keyboard.typed.data(), count));
  } else if (!takeNextLine(keyboard.piped, consoleName, line)) {
    return false;
  }
  return !endsWithCtrlZ(line.characters);
}

bool readFileNameAnswer(ReadLine& line) {
  const std::span<char> room(keyboard.answer);
  if (!consoleShared()) {
    if (!takeNextLine(keyboard.piped, consoleName, line)) return false;
  } else {
    const long count = readTypedAnswer(room);
    if (count == 0) return false;
    line.characters = lineCharacters(std::string_view(room.data(), count));
  }
  // A name typed with Ctrl-Z at its end ends the input, as the option's
  // answer does.
  return !endsWithCtrlZ(line.characters);
}

}  // namespace talven
