// Fuzzes both options over an arbitrary input file, kept in memory: the
// input, the output file and the screen are memory files the program opens
// by their /proc/self/fd names, as it would open any file named on its
// command line. The error stop is caught and the run closed the way the
// program closes it, then everything that came out is held against what
// the plain reference makes of the same file:
//
//   - the edit option's screen, byte for byte: the header, every 49-column
//     report line, the closing note, and where the run stops;
//   - the expansion option's screen (the one progress line) and output
//     file: one 79-column line and CR LF per record read, the fixed blank
//     columns blank, nothing after the record that stops the run, and the
//     output file connected only by its first line.
//
// Lines are counted as the program must cut them: LF ends a line, a last
// line without LF counts, and a trailing run of Ctrl-Z and NUL is not data.
// No run may leave a descriptor open.
#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edit/completeness_report.h"
#include "expand/expansion.h"
#include "fuzz_checks.h"
#include "reference_rules.h"
#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/start_run.h"
#include "transport/units.h"

using talven::fuzzing::shown;
using talven::fuzzing::StopCaught;

namespace {

constexpr const char* memoryFileName = "talven-fuzz";

// A file in memory that the program can open by name; closed with the
// object, so a long fuzzing run holds no descriptors.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view contents)
      : fd_(::memfd_create(memoryFileName, MFD_CLOEXEC)) {
    FUZZ_CHECK(fd_ >= 0, "memfd_create failed");
    FUZZ_CHECK(
        ::pwrite(fd_, contents.data(), contents.size(), 0) == static_cast<ssize_t>(contents.size()),
        "cannot fill a memory file");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  std::string contents() const {
    struct stat status;
    FUZZ_CHECK(::fstat(fd_, &status) == 0, "fstat of a memory file");
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    FUZZ_CHECK(::pread(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
               "cannot read a memory file back");
    return bytes;
  }

 private:
  int fd_;
  std::string path_;
};

struct Outcome {
  bool stopped = false;
  StopCaught stop{};
  bool outputConnected = false;  // unit 8 was in the table when the run ended
  std::string inputName;         // the name the input file was opened by
  std::string screen;
  std::string output;
};

// The program's own closing, as it ends the run after the option or the
// error stop.
void closeLikeTheProgram() {
  try {
    talven::closeRun(talven::ScreenFailures::stop);
  } catch (const StopCaught& stop) {
    FUZZ_CHECK(false, "closing the run stopped it: " + shown(stop.report));
  }
}

Outcome runOption(bool expansion, std::string_view file) {
  const MemoryFile input(file);
  const MemoryFile output("");
  const MemoryFile screen("");
  const char* words[2] = {input.path().c_str(), output.path().c_str()};
  talven::startRun(2, words, -1, screen.fd(), false);
  Outcome outcome;
  outcome.inputName = input.path();
  try {
    if (expansion) {
      talven::runExpansion();
    } else {
      talven::runEdit();
    }
  } catch (const StopCaught& stop) {
    outcome.stopped = true;
    outcome.stop = stop;
  }
  outcome.outputConnected = talven::findUnit(talven::outputUnit) != nullptr;
  closeLikeTheProgram();
  outcome.screen = screen.contents();
  outcome.output = output.contents();
  return outcome;
}

struct Expected {
  bool stopped = false;
  int number = 0;
  std::string name;    // "input" for the input file, else the unit's name
  int lineNumber = 0;  // the line named in the report
  std::string screen;
  std::string output;
  int cards = 0;  // card-image lines written
};

void expectStop(Expected& expected, int number, std::string name, std::size_t index) {
  expected.stopped = true;
  expected.number = number;
  expected.name = std::move(name);
  expected.lineNumber = static_cast<int>(index) + 1;
}

Expected expectedEdit(const std::vector<std::string_view>& lines) {
  Expected expected;
  expected.screen = "   STN  YR MO DA HR";
  bool noteDue = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const auto record = talven::fuzzing::referenceRecord(lines[index]);
    if (record.error != 0) {
      expectStop(expected, record.error, "input", index);
      break;
    }
    for (const std::string& line : talven::fuzzing::referenceReport(record, noteDue)) {
      expected.screen += "\r\n" + line.substr(1);
    }
  }
  if (noteDue && !expected.stopped) {
    expected.screen +=
        "\r\n\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION";
  }
  expected.screen += "\r\n";
  return expected;
}

Expected expectedExpansion(const std::vector<std::string_view>& lines) {
  Expected expected;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const auto record = talven::fuzzing::referenceRecord(lines[index]);
    if (record.error != 0) {
      expectStop(expected, record.error, "input", index);
      break;
    }
    if (index == 0) {
      expected.screen = "   * * * EXPANDING - STATION/YEAR: " +
                        talven::fuzzing::zeroPadded(record.integers[0], 5) + " " +
                        talven::fuzzing::zeroPadded(record.integers[1], 2);
    }
    const auto card = talven::fuzzing::referenceCard(record);
    if (card.error != 0) {
      expectStop(expected, card.error, "internal", index);
      break;
    }
    expected.output += card.line + "\r\n";
    ++expected.cards;
  }
  if (!expected.screen.empty()) expected.screen += "\r\n";
  return expected;
}

void checkStop(const Outcome& outcome, const Expected& expected) {
  FUZZ_CHECK(
      outcome.stopped == expected.stopped,
      outcome.stopped ? "unexpected stop: " + shown(outcome.stop.report) : "expected a stop");
  if (!expected.stopped) return;
  const StopCaught& stop = outcome.stop;
  FUZZ_CHECK(static_cast<int>(stop.number) == expected.number, shown(stop.report));
  FUZZ_CHECK(stop.operation == talven::Operation::read, shown(stop.report));
  FUZZ_CHECK(stop.name == (expected.name == "input" ? outcome.inputName : expected.name),
             shown(stop.report));
  talven::fuzzing::checkReportShape(stop, ": READ(");
  const std::string line = ", LINE " + std::to_string(expected.lineNumber) + ", COLUMN";
  FUZZ_CHECK(stop.report.find(line) != std::string::npos,
             shown(stop.report) + " should name" + line);
}

// The screen after the header: every report line 48 characters after its
// carriage-control column, then at most the closing note.
void checkReportLines(const std::string& screen) {
  std::size_t start = screen.find("\r\n");
  while (start != std::string::npos && start + 2 < screen.size()) {
    const std::size_t end = screen.find("\r\n", start + 2);
    FUZZ_CHECK(end != std::string::npos, "screen without its last line end: " + shown(screen));
    const std::size_t length = end - start - 2;
    if (length == 0) break;  // the blank line before the closing note
    FUZZ_CHECK(length == 48,
               "report line of " + std::to_string(length + 1) + " columns: " + shown(screen));
    start = end;
  }
}

// Every line 79 columns and CR LF, the blank columns blank.
void checkCardLines(const std::string& output, int cards) {
  FUZZ_CHECK(output.size() == static_cast<std::size_t>(cards) * 81,
             std::to_string(output.size()) + " bytes for " + std::to_string(cards) + " lines");
  for (std::size_t start = 0; start < output.size(); start += 81) {
    const std::string_view line(output.data() + start, 81);
    FUZZ_CHECK(line.substr(79) == "\r\n", shown(line));
    for (const auto& [first, last] : {std::pair{17, 38}, {43, 46}, {50, 55}, {57, 78}}) {
      for (int column = first; column <= last; ++column) {
        FUZZ_CHECK(line[static_cast<std::size_t>(column - 1)] == ' ', shown(line));
      }
    }
  }
}

void checkEdit(std::string_view file, const std::vector<std::string_view>& lines) {
  const Outcome outcome = runOption(false, file);
  const Expected expected = expectedEdit(lines);
  checkStop(outcome, expected);
  checkReportLines(outcome.screen);
  FUZZ_CHECK(outcome.screen == expected.screen,
             "screen\n" + shown(outcome.screen) + "\nexpected\n" + shown(expected.screen));
  FUZZ_CHECK(!outcome.outputConnected && outcome.output.empty(), "the edit option wrote a file");
}

void checkExpansion(std::string_view file, const std::vector<std::string_view>& lines) {
  const Outcome outcome = runOption(true, file);
  const Expected expected = expectedExpansion(lines);
  checkStop(outcome, expected);
  checkCardLines(outcome.output, expected.cards);
  FUZZ_CHECK(outcome.output == expected.output,
             "output\n" + shown(outcome.output) + "\nexpected\n" + shown(expected.output));
  FUZZ_CHECK(outcome.screen == expected.screen,
             "screen\n" + shown(outcome.screen) + "\nexpected\n" + shown(expected.screen));
  FUZZ_CHECK(outcome.outputConnected == (expected.cards > 0),
             "unit 8 connected before its first line");
}

// Descriptors on the memory files of a run: the harness's own and the
// program's opens of their names.
int memoryFilesOpen() {
  DIR* directory = ::opendir("/proc/self/fd");
  FUZZ_CHECK(directory != nullptr, "cannot list /proc/self/fd");
  int count = 0;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string link = "/proc/self/fd/" + std::string(entry->d_name);
    char target[256];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length > 0 &&
        std::string_view(target, static_cast<std::size_t>(length)).find(memoryFileName) !=
            std::string_view::npos) {
      ++count;
    }
  }
  ::closedir(directory);
  return count;
}

// Every run closes what it opened; now and then that is checked.
void checkNoDescriptorLeft() {
  static long inputs = 0;
  if (++inputs % 1000 != 0) return;
  const int open = memoryFilesOpen();
  FUZZ_CHECK(open == 0, std::to_string(open) + " descriptors left open on memory files");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talven::fuzzing::interceptStops();
  checkNoDescriptorLeft();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = talven::fuzzing::referenceLines(file);
  checkEdit(file, lines);
  checkExpansion(file, lines);
  return 0;
}
