// File names, device names and opening files for units 7 and 8.
#include "transport/file_connection.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/output_guard.h"
#include "platform/windows_habits.h"
#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/keyboard.h"
#include "transport/system_failure.h"

namespace talven {
namespace {

constexpr std::string_view promptText =
    "File name missing or blank - please enter file name\r\nUNIT ";

struct ArgumentWords {
  const char* const* words = nullptr;  // argv after the program's name
  int count = 0;                       // words given
  int next = 0;                        // 0-based index of the next word to take
};

ArgumentWords argumentWords;

// The name of the connection in hand came from a command-line word, not
// from an answer to the prompt.
bool nameFromWord = false;

constexpr std::string_view manyFilesHint =
    "(The second name is the output file. To expand many .dat files, each\r\n"
    "into its own NAME.cd144, drop them or their folder on convert-all.exe.)";

constexpr std::string_view unusedNamesHint =
    "(talven.exe reads one observation file and writes one card file. To\r\n"
    "expand many .dat files, each into its own NAME.cd144, drop them or\r\n"
    "their folder on convert-all.exe.)";

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

void writePrompt(std::int16_t unitNumber) {
  std::array<char, 8> digits;
  int length = 0;
  for (int value = unitNumber; length == 0 || value > 0; value /= 10) {
    digits[length++] = static_cast<char>('0' + value % 10);
  }
  std::reverse(digits.begin(), digits.begin() + length);
  putScreenBytes(promptText);
  putScreenBytes(std::string_view(digits.data(), length));
  putScreenBytes("? ");
}

// A name longer than any path the system opens is refused as the system
// refuses one, rather than cut to a name that opens another file.
UnitName wholeFileName(std::string_view name) {
  if (name.size() > static_cast<size_t>(longestUnitName)) {
    stopOnSystemFailure(Operation::open, name.substr(0, longestUnitName), platform::nameTooLong());
  }
  return makeUnitName(name);
}

UnitName askForFileName(std::int16_t unitNumber) {
  // The pending screen line is ended before the first question only; it
  // stays pending, so the next screen record starts a line of its own.
  if (screenState().linePending) putScreenBytes("\r\n");
  for (;;) {
    writePrompt(unitNumber);
    flushScreen();
    ReadLine answer;
    if (!readFileNameAnswer(answer)) {
      errorStop(ErrorNumber::endOfKeyboardInput, Operation::read, consoleName);
    }
    const std::string_view name =
        platform::nameInAnswer(answer.characters, platform::commandShell());
    if (!name.empty()) return wholeFileName(name);
  }
}

[[noreturn]] void stopOpening(platform::Failure failure, const UnitName& name) {
  stopOnSystemFailure(Operation::open, name.view(), failure);
}

// The same-name rule: one name, in any letter case, for two units.
void refuseNameInUse(std::int16_t unitNumber, const UnitName& connectName,
                     const UnitName& unitName) {
  for (int slot = 0; slot < unitSlotCount; ++slot) {
    const Unit* other = unitInSlot(slot);
    if (other == nullptr || other->number == unitNumber) continue;
    if (equalIgnoringCase(other->name.view(), unitName.view()) &&
        !equalIgnoringCase(unitName.view(), "NUL")) {
      errorStop(ErrorNumber::nameInUse, Operation::open, connectName.view());
    }
  }
}

// Cards written into the file that standard input comes from, or that the
// screen or the error report goes to, would be lost or mixed with them; the
// file is known before it is opened for writing, so it is left as it is.
void refuseStandardStreamFile(const UnitName& name) {
  OutputGuard guard;
  startOutputGuard(guard);
  if (fileOverwritten(guard, platform::reachOfName(name.terminated())) != FilePart::none) {
    errorStop(ErrorNumber::nameInUse, Operation::open, name.view());
  }
}

// The same file under another name or link: the output file must never be
// the input file, which would be emptied while it is still being read. The
// file just opened is closed before the stop: on Windows its open handle
// would keep everyone else from writing the file.
void refuseFileInUse(std::int16_t unitNumber, const UnitName& name, platform::Handle opened,
                     const platform::FileReach& reach) {
  OutputGuard guard;
  for (int slot = 0; slot < unitSlotCount; ++slot) {
    const Unit* other = unitInSlot(slot);
    if (other == nullptr || other->number == unitNumber || other->device != Device::none) continue;
    platform::FileReach held;
    if (platform::reachOfHandle(other->handle, held).failed()) continue;
    holdFile(guard, other->number == inputUnit ? FilePart::input : FilePart::output, held);
  }
  if (fileOverwritten(guard, reach) != FilePart::none) {
    platform::closeHandle(opened);
    errorStop(ErrorNumber::nameInUse, Operation::open, name.view());
  }
}

// A drop of two files on the program names the second as the output, and
// so does a shortcut or the Run box: before an existing file is replaced,
// whether a word named it or the person typed it at the prompt of such a
// window, the person at the console says whether to. Started from a shell
// or a script, the words mean what they say and nothing is asked.
void askBeforeReplacing(const UnitName& name) {
  if (!platform::dropLikeStart() ||
      platform::pathKind(name.terminated()) != platform::PathKind::file) {
    return;
  }
  if (screenState().linePending) putScreenBytes("\r\n");
  putScreenBytes(platform::replaceQuestion(name.view(), nameFromWord ? manyFilesHint : ""));
  flushScreen();
  ReadLine answer;
  if (readFileNameAnswer(answer) && platform::answerReplaces(answer.characters)) return;
  putScreenBytes(platform::keptFileNote(name.view()));
  endRun(1);
}

platform::Failure openFile(const UnitName& name, Operation firstUse, platform::Handle& opened) {
  // The input file is only ever read, so a read-only data file can be used.
  if (firstUse == Operation::read) return platform::openForReading(name.terminated(), opened);
  return platform::openForWriting(name.terminated(), opened);
}

void connectFile(Unit& unit, const UnitName& name, Operation firstUse) {
  // The name check comes before anything is opened, so neither file is touched.
  refuseNameInUse(unit.number, name, name);
  if (firstUse == Operation::write) refuseStandardStreamFile(name);
  if (firstUse == Operation::write) askBeforeReplacing(name);
  platform::Handle handle = platform::noHandle;
  const platform::Failure openFailure = openFile(name, firstUse, handle);
  if (openFailure.failed()) stopOpening(openFailure, name);
  platform::FileReach reach;
  const platform::Failure reachFailure = platform::reachOfHandle(handle, reach);
  if (reachFailure.failed()) {
    platform::closeHandle(handle);
    stopOpening(reachFailure, name);
  }
  if (firstUse == Operation::write) refuseFileInUse(unit.number, name, handle, reach);
  unit.handle = handle;
  unit.regularFile = platform::isRegularFile(handle);
}

platform::NamedDevice systemDevice(Device device) {
  switch (device) {
    case Device::printer: return platform::NamedDevice::printer;
    case Device::serialPort: return platform::NamedDevice::serialPort;
    default: return platform::NamedDevice::nullDevice;
  }
}

UnitName deviceUnitName(Device device, std::string_view name) {
  if (device == Device::serialPort) return makeUnitName("COM1");
  if (device == Device::nullDevice) return makeUnitName("NUL");
  return makeUnitName(nameBeforeLastDot(name));
}

void connectDevice(Unit& unit, Device device, const UnitName& connectName, Operation firstUse) {
  const UnitName name = deviceUnitName(device, connectName.view());
  refuseNameInUse(unit.number, connectName, name);
  unit.device = device;
  if (device == Device::console) {
    unit.handle = platform::noHandle;
  } else if (device == Device::standardError) {
    unit.handle = platform::standardError();
  } else {
    const platform::Failure failure =
        platform::openDevice(systemDevice(device), firstUse == Operation::read, unit.handle);
    if (failure.failed()) stopOpening(failure, connectName);
  }
}

}  // namespace

void startArgumentWords(int count, const char* const* words) {
  argumentWords = ArgumentWords{words, count, 0};
}

void noteUnusedDroppedNames() {
  constexpr int usedWords = 2;
  if (argumentWords.count <= usedWords || !platform::dropLikeStart()) return;
  putScreenBytes("Not used:");
  for (int index = usedWords; index < argumentWords.count; ++index) {
    putScreenBytes(" ");
    putScreenBytes(argumentWords.words[index]);
  }
  putScreenBytes("\r\n");
  putScreenBytes(unusedNamesHint);
  putScreenBytes("\r\n\r\n");
}

UnitName nextFileName(std::int16_t unitNumber) {
  nameFromWord = false;
  if (argumentWords.next < argumentWords.count) {
    const std::string_view word = argumentWords.words[argumentWords.next++];
    const std::string_view name = trimBlanks(word);
    nameFromWord = !name.empty();
    if (!name.empty()) return wholeFileName(name);
  }
  return askForFileName(unitNumber);
}

Unit& connectUnit(std::int16_t unitNumber, Operation firstUse) {
  const UnitName name = nextFileName(unitNumber);
  if (name.view().find('\0') != std::string_view::npos) {
    errorStop(ErrorNumber::invalidName, Operation::open, name.view());
  }
  const Device device = deviceForName(name.view());
  // The unit is entered in the table only once it is open, so a failed
  // connection leaves the table as it was.
  Unit connection;
  connection.number = unitNumber;
  if (device == Device::none) {
    connection.name = name;
    connectFile(connection, name, firstUse);
  } else {
    connection.name = deviceUnitName(device, name.view());
    connectDevice(connection, device, name, firstUse);
  }
  Unit& entered = enterUnit(unitNumber, name.view());
  entered = connection;
  const int blockSize = device == Device::none ? fileBlockSize : keyboardBlockSize;
  startLineSource(entered.reader, entered.handle, std::span(entered.block).first(blockSize),
                  entered.lineRoom);
  return entered;
}

}  // namespace talven
