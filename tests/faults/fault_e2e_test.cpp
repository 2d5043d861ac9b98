// Faults from end to end: the built program run on real files, devices and
// pipes that fail it, and on input files with bytes no data file should
// hold. Whatever happens, the run either writes exactly the bytes it
// should or stops with its numbered report and status 1; it never dies of
// a signal, and what reached the output file before a failure stays there.
// Each run's whole standard output, standard error, exit status and output
// file are compared with the bytes expected.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/card_text.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::cardLine;
using testing::errorReport;
using testing::escapeBytes;
using testing::expectRun;
using testing::optionsIn;
using testing::readFile;
using testing::runIn;
using testing::RunOptions;
using testing::RunResult;
using testing::screen;
using testing::TempDir;
using testing::writeFile;

// A complete observation and its card-image line.
const std::string goodRecord = "123458001022310027 12 45 8 4";
const std::string goodCard = cardLine("1234580010223", "100", "27", "12", " 45", '8', '4');

const std::string header = talven::testing::reportHeaderShown();
const std::string progress = testing::progressShown("12345 80");

std::string repeatedLines(const std::string& line, int count) {
  std::string lines;
  for (int index = 0; index < count; ++index) lines += line + "\n";
  return lines;
}

std::string cardFile(int count) {
  std::string lines;
  for (int index = 0; index < count; ++index) lines += goodCard + "\r\n";
  return lines;
}

// Permission bits do not bind root, so those faults are shown by running
// the program as an ordinary user.
#define RUN_AS_ORDINARY_USER(options) \
  if (!testing::runAsUnprivilegedUser(options)) GTEST_SKIP() << "cannot run as an ordinary user"

struct OutputFault {
  std::string what;
  std::string input;                            // the input file
  std::string outputName;                       // the second word
  std::function<void(const TempDir&)> prepare;  // makes the fault
  std::string errors;                           // standard error
};

// Every output fault stops the expansion after its progress line. A full
// disk under a short output shows only at the close, after the whole input
// has been read: twelve lines (972 bytes) still fit the 1,024-byte buffer,
// and the thirteenth makes the buffer overflow and be written.
TEST(OutputFaults, EachStopsTheExpansionWithItsReport) {
  const std::string diskFull = "DISK FULL";
  const std::string badLast = repeatedLines(goodRecord, 2) + "1234A\n";
  const OutputFault faults[] = {
      {"a short output to a full disk", repeatedLines(goodRecord, 2), "/dev/full", nullptr,
       errorReport("6422", "CLOSE", "/dev/full", diskFull)},
      {"a full buffer to a full disk", repeatedLines(goodRecord, 13), "/dev/full", nullptr,
       errorReport("6422", "WRITE", "/dev/full", diskFull)},
      // The error stop still writes the buffer out, and that fails too.
      {"a bad line, then a full disk at the close", badLast, "/dev/full", nullptr,
       errorReport("6101", "READ", "in.dat",
                   "INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 1-5: '1234A'") +
           errorReport("6422", "CLOSE", "/dev/full", diskFull)},
      {"a directory that does not exist", goodRecord + "\n", "no/such/out.cd144", nullptr,
       errorReport("6416", "OPEN", "no/such/out.cd144", "FILE OR DIRECTORY NOT FOUND")},
      {"a directory", goodRecord + "\n", "folder",
       [](const TempDir& directory) {
         ASSERT_EQ(::mkdir(directory.file("folder").c_str(), 0755), 0);
       },
       errorReport("6414", "OPEN", "folder", "ACCESS DENIED")},
  };
  for (const OutputFault& fault : faults) {
    if (fault.outputName == "/dev/full" &&
        testing::skipPosixOnlyCase(fault.what, "/dev/full, a device Windows lacks")) {
      continue;
    }
    SCOPED_TRACE(fault.what);
    const TempDir directory;
    writeFile(directory.file("in.dat"), fault.input);
    if (fault.prepare) fault.prepare(directory);
    expectRun(runIn(directory, {"in.dat", fault.outputName}, "1\n"), screen(progress), fault.errors,
              1);
    EXPECT_EQ(readFile(directory.file("in.dat")), fault.input) << "the input file is never written";
  }
}

TEST(OutputFaults, ReadOnlyOutputFileIsRefusedAndLeftAsItWas) {
  // Wine maps the read-only attribute onto the permission bits, which do
  // not bind root, and cannot run as another user in root's prefix.
  TALVEN_SKIP_UNLESS_POSIX(
      "permission bits; Windows' read-only attribute is not enforced under Wine as root");
  const TempDir directory;
  writeFile(directory.file("in.dat"), goodRecord + "\n");
  writeFile(directory.file("out.cd144"), "earlier output\r\n");
  ASSERT_EQ(::chmod(directory.file("out.cd144").c_str(), 0444), 0);
  RunOptions options = optionsIn(directory, {"in.dat", "out.cd144"}, "1\n");
  RUN_AS_ORDINARY_USER(options);
  expectRun(testing::runProgram(options), screen(progress),
            errorReport("6414", "OPEN", "out.cd144", "ACCESS DENIED"), 1);
  EXPECT_EQ(readFile(directory.file("out.cd144")), "earlier output\r\n");
}

// Lowers this process's file size limit for one run of the program, which
// inherits it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// The limit falls on the second buffer's end: both full buffers stay in
// the file, and the program reports the write of the third (40 lines are
// 3,240 bytes) instead of being killed by the limit's signal.
TEST(OutputFaults, FileSizeLimitKeepsEveryBufferWrittenBeforeIt) {
  TALVEN_SKIP_UNLESS_POSIX("a resource limit (RLIMIT_FSIZE), which Windows lacks");
  const TempDir directory;
  writeFile(directory.file("in.dat"), repeatedLines(goodRecord, 40));
  RunResult result;
  {
    const FileSizeLimit limit(2048);
    result = runIn(directory, {"in.dat", "out.cd144"}, "1\n");
  }
  expectRun(result, screen(progress),
            errorReport("6423", "WRITE", "out.cd144", "WRITE FAILED: File too large"), 1);
  EXPECT_EQ(escapeBytes(readFile(directory.file("out.cd144"))),
            escapeBytes(cardFile(40).substr(0, 2048)));
}

TEST(InputFaults, DirectoryAsInputFileIsAccessDenied) {
  const TempDir directory;
  ASSERT_EQ(::mkdir(directory.file("in.dat").c_str(), 0755), 0);
  for (const std::string answer : {"0\n", "1\n"}) {
    SCOPED_TRACE("answer " + escapeBytes(answer));
    expectRun(runIn(directory, {"in.dat", "out.cd144"}, answer),
              screen(answer == "0\n" ? header : ""),
              errorReport("6414", "OPEN", "in.dat", "ACCESS DENIED"), 1);
    EXPECT_FALSE(testing::fileExists(directory.file("out.cd144")));
  }
}

TEST(InputFaults, InputFileWithoutReadPermissionIsAccessDenied) {
  TALVEN_SKIP_UNLESS_POSIX(
      "permission bits; a Windows file cannot be made unreadable by an attribute");
  const TempDir directory;
  writeFile(directory.file("in.dat"), goodRecord + "\n");
  ASSERT_EQ(::chmod(directory.file("in.dat").c_str(), 0200), 0);
  RunOptions options = optionsIn(directory, {"in.dat", "out.cd144"}, "1\n");
  RUN_AS_ORDINARY_USER(options);
  expectRun(testing::runProgram(options), screen(""),
            errorReport("6414", "OPEN", "in.dat", "ACCESS DENIED"), 1);
  EXPECT_FALSE(testing::fileExists(directory.file("out.cd144")));
}

// The first flush of the screen, before the answer is read, meets the
// closed pipe: the run reports it instead of dying of SIGPIPE.
TEST(ConsoleFaults, ScreenOnAClosedPipeIsReported) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), goodRecord + "\n");
  for (const std::string answer : {"0\n", "1\n"}) {
    SCOPED_TRACE("answer " + escapeBytes(answer));
    RunOptions options = optionsIn(directory, {"in.dat", "out.cd144"}, answer);
    options.standardOutputClosedPipe = true;
    expectRun(testing::runProgram(options), "",
              errorReport("6423", "WRITE", "CON", "WRITE FAILED: Broken pipe"), 1);
    EXPECT_FALSE(testing::fileExists(directory.file("out.cd144")));
  }
}

// Forty observations of forty stations, so that every card differs from
// the next: a lost or spliced card shows.
std::string stationRecords() {
  std::string lines;
  for (int station = 10000; station < 10040; ++station) {
    lines += std::to_string(station) + "8001022310027 12 45 8 4\n";
  }
  return lines;
}

std::string stationCards(int count) {
  std::string cards;
  for (int station = 10000; station < 10000 + count; ++station) {
    cards +=
        cardLine(std::to_string(station) + "80010223", "100", "27", "12", " 45", '8', '4') + "\r\n";
  }
  return cards;
}

const std::string stationProgress = testing::progressShown("10000 80");
constexpr size_t cardBytes = 81;

// The screen's reader goes away after the banner, before the answer comes.
// The first flush after it comes before the card that fills the output
// buffer (the thirteenth) goes in, so the file keeps whole cards only, all
// converted before the stop; an existing longer file is cut to them.
TEST(ConsoleFaults, ScreenClosedAfterTheBannerKeepsTheWholeCardsBeforeTheStop) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing longer file" : "a new file");
    const TempDir directory;
    writeFile(directory.file("in.dat"), stationRecords());
    if (existing) writeFile(directory.file("out.cd144"), std::string(8000, 'x'));
    RunOptions options = optionsIn(directory, {"in.dat", "out.cd144"}, "1\n");
    options.closeStandardOutputOnceShown = testing::bannerAndPrompt();
    expectRun(testing::runProgram(options), testing::bannerAndPrompt(),
              errorReport("6423", "WRITE", "CON", "WRITE FAILED: Broken pipe"), 1);
    const std::string cards = readFile(directory.file("out.cd144"));
    EXPECT_EQ(cards.size() % cardBytes, 0U) << cards.size();
    EXPECT_GE(cards.size(), 12 * cardBytes);
    EXPECT_EQ(escapeBytes(cards), escapeBytes(stationCards(40).substr(0, cards.size())));
  }
}

// With standard error closed at the start, the output file must not take
// its descriptor: the report of the bad line is lost, the file holds
// exactly the cards before it.
TEST(ConsoleFaults, ClosedStandardErrorLeavesTheCardsWhole) {
  const TempDir directory;
  RunOptions options = optionsIn(directory, {"CON", "c.out"},
                                 "1\n" + stationRecords().substr(0, 20 * 29) + "X4735\n");
  options.closeStandardError = true;
  expectRun(testing::runProgram(options), screen(stationProgress), "", 1);
  EXPECT_EQ(escapeBytes(readFile(directory.file("c.out"))), escapeBytes(stationCards(20)));
}

// Cards written into the file the screen or the report goes to would be
// mixed with them: the name is refused before it is opened for writing.
TEST(OutputFaults, FileTheScreenOrTheReportGoesToIsRefused) {
  const std::string refused =
      errorReport("6413", "OPEN", "x.out", "FILE ALREADY IN USE BY ANOTHER UNIT");
  for (const bool screenFile : {true, false}) {
    SCOPED_TRACE(screenFile ? "standard output" : "standard error");
    const TempDir directory;
    writeFile(directory.file("in.dat"), stationRecords());
    RunOptions options = optionsIn(directory, {"in.dat", "x.out"}, "1\n");
    (screenFile ? options.standardOutputFile : options.standardErrorFile) = directory.file("x.out");
    const RunResult run = testing::runProgram(options);
    EXPECT_EQ(run.exitStatus, 1);
    const std::string screenBytes =
        screenFile ? readFile(directory.file("x.out")) : run.standardOutput;
    const std::string errorBytes =
        screenFile ? run.standardError : readFile(directory.file("x.out"));
    EXPECT_EQ(escapeBytes(screenBytes), escapeBytes(screen(stationProgress)));
    EXPECT_EQ(escapeBytes(errorBytes), escapeBytes(refused));
  }
}

// The answer read from a file, and the cards named to go into that file:
// they would replace the answers still to be read. Refused like the
// screen's file, and the file keeps its bytes.
TEST(OutputFaults, FileStandardInputComesFromIsRefused) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), stationRecords());
  writeFile(directory.file("ans"), "1\n");
  RunOptions options = optionsIn(directory, {"in.dat", "ans"}, "");
  options.standardInputFile = directory.file("ans");
  expectRun(testing::runProgram(options), screen(stationProgress),
            errorReport("6413", "OPEN", "ans", "FILE ALREADY IN USE BY ANOTHER UNIT"), 1);
  EXPECT_EQ(readFile(directory.file("ans")), "1\n");
}

// The exclusive create does not follow the link, and the open is not
// tried again: the link and its missing target stay as they were.
TEST(OutputFaults, DanglingLinkIsNotFollowedToCreateAFile) {
  TALVEN_SKIP_UNLESS_POSIX("symbolic links; the Windows build keeps the system's rule for them");
  const TempDir directory;
  writeFile(directory.file("in.dat"), goodRecord + "\n");
  ASSERT_EQ(::symlink("missing", directory.file("out.cd144").c_str()), 0);
  expectRun(runIn(directory, {"in.dat", "out.cd144"}, "1\n"), screen(progress),
            errorReport("6416", "OPEN", "out.cd144", "FILE OR DIRECTORY NOT FOUND"), 1);
  std::array<char, 16> target{};
  EXPECT_EQ(::readlink(directory.file("out.cd144").c_str(), target.data(), target.size()), 7);
  EXPECT_STREQ(target.data(), "missing");
  EXPECT_FALSE(testing::fileExists(directory.file("missing")));
}

struct KeyboardFault {
  std::string what;
  std::vector<std::string> words;
  bool closed;              // standard input is no descriptor at all
  std::string typed;        // else what it holds
  std::string afterPrompt;  // the screen after the option prompt
  std::string errors;
};

// Standard input can only be closed from the start, so a closed one always
// fails the option prompt's read; the file-name prompt meets the end of
// standard input instead.
TEST(ConsoleFaults, StandardInputThatFailsOrEndsStopsTheRun) {
  const std::string endOfInput = errorReport("6501", "READ", "CON", "END OF KEYBOARD INPUT");
  const KeyboardFault faults[] = {
      {"closed, at the option prompt",
       {"in.dat", "out.cd144"},
       true,
       "",
       "",
       errorReport("6500", "READ", "CON", "READ FAILED: Bad file descriptor")},
      {"empty, at the option prompt", {"in.dat", "out.cd144"}, false, "", "", endOfInput},
      {"ended, at the input file's prompt",
       {},
       false,
       "0\n",
       header + "\r\n" + testing::fileNamePrompt(7),
       endOfInput},
      {"ended, at the output file's prompt",
       {"in.dat"},
       false,
       "1\n",
       progress + "\r\n" + testing::fileNamePrompt(8),
       endOfInput},
  };
  for (const KeyboardFault& fault : faults) {
    SCOPED_TRACE(fault.what);
    const TempDir directory;
    writeFile(directory.file("in.dat"), goodRecord + "\n");
    RunOptions options = optionsIn(directory, fault.words, fault.typed);
    options.closeStandardInput = fault.closed;
    RunResult run = testing::runProgram(options);
    if (fault.closed && testing::programIsWindows()) {
      // Windows has its own words for a standard input that is no handle
      // at all; the number, the tag and the name are the same.
      const std::string reported = errorReport("6500", "READ", "CON", "READ FAILED: ");
      const std::string start = reported.substr(0, reported.size() - 2);
      EXPECT_TRUE(run.standardError.starts_with(start) && run.standardError.ends_with("\r\n") &&
                  run.standardError.size() > reported.size())
          << escapeBytes(run.standardError);
      run.standardError = fault.errors;
    }
    expectRun(run, screen(fault.afterPrompt), fault.errors, 1);
    EXPECT_FALSE(testing::fileExists(directory.file("out.cd144")));
  }
}

std::string fixture(const std::string& name) {
  return readFile(std::string(TALVEN_FIXTURES) + "/faults/" + name);
}

// odd_bytes.dat: NUL bytes in the ceiling and wind direction, bytes 0x80 to
// 0xFF in every text field of the second line, Ctrl-Z and NUL with data
// after them in the third, and a run of NUL and Ctrl-Z after the last line
// end, which is no line.
TEST(OddBytes, TextColumnsPassEveryByteThroughUnchanged) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), fixture("odd_bytes.dat"));
  expectRun(runIn(directory, {"in.dat", "out.cd144"}, "1\n"), screen(progress), "", 0);
  const std::string first = cardLine("1234580010223", std::string{'1', '\0', '0'},
                                     std::string{'\0', '7'}, "12", " 45", '8', '8');
  const std::string second =
      cardLine("1234580010300", "\xE9\xFF\x80", "\xC0\xC1", "  ", "   ", '\xFD', '\xFD');
  const std::string third = cardLine("1234580010400", std::string{'\x1A', '\0', '\x1A'},
                                     std::string(2, '\0'), "05", "-15", '-', '\0');
  const std::string expected = first + "\r\n" + second + "\r\n" + third + "\r\n";
  EXPECT_EQ(escapeBytes(readFile(directory.file("out.cd144"))), escapeBytes(expected));
}

// A NUL or a high byte is a character like any other: it makes its field
// present, never missing.
TEST(OddBytes, NulAndHighBytesMakeTextFieldsPresent) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), fixture("odd_bytes.dat"));
  expectRun(runIn(directory, {"in.dat"}, "0\n"),
            screen(header + "\r\n  12345 80 01 02 23  *OPAQUE CLOUD COVER MISSING" +
                   "\r\n  12345 80 01 03 00   WIND SPEED MISSING        " +
                   "\r\n  12345 80 01 03 00   TEMPERATURE MISSING       " +
                   "\r\n  12345 80 01 03 00  *OPAQUE CLOUD COVER MISSING" + "\r\n" +
                   "\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION"),
            "", 0);
}

struct BadByte {
  std::string what;
  std::string input;
  std::string answer;
  std::string shown;  // the screen after the option prompt
  std::string errors;
};

// The byte is shown escaped in the report, so the report stays plain text.
TEST(OddBytes, BadByteInAnIntegerColumnIsReportedEscaped) {
  const std::string invalid = "INVALID CHARACTER IN INTEGER FIELD, ";
  const BadByte cases[] = {
      {"a high byte in the station", "12" + std::string(1, '\xE9') + "4580010223100\n", "0\n",
       header, errorReport("6101", "READ", "in.dat", invalid + "LINE 1, COLUMNS 1-5: '12\\xE945'")},
      {"a NUL in the month", goodRecord + "\n1234580" + '\0' + "10223100\n", "0\n", header,
       errorReport("6101", "READ", "in.dat", invalid + "LINE 2, COLUMNS 8-9: '\\x001'")},
      {"a high byte in the wind speed", "12345800102231002710\xB0 45 8 4\n", "1\n", progress,
       errorReport("6101", "READ", "internal", invalid + "LINE 1, COLUMNS 19-21: '10\\xB0'")},
  };
  for (const BadByte& bad : cases) {
    SCOPED_TRACE(bad.what);
    const TempDir directory;
    writeFile(directory.file("in.dat"), bad.input);
    expectRun(runIn(directory, {"in.dat", "out.cd144"}, bad.answer), screen(bad.shown), bad.errors,
              1);
    EXPECT_FALSE(testing::fileExists(directory.file("out.cd144")));
  }
}

// 100,000 characters: the record is cut from the first 28 columns and the
// rest, commas, letters, NUL and high bytes included, is skipped whole, so
// the next line is read normally; a last line as long and without a line
// end is read the same way.
std::string longLine(const std::string& record) {
  std::string line = record;
  const std::string filler = "x,9#-\xFF" + std::string(1, '\0') + "Q";
  while (line.size() < 100000) line += filler;
  line.resize(100000);
  return line;
}

const std::string ceilingMissing = "1234580010300   27 12 45 8 4";
const std::string longLines =
    longLine(goodRecord) + "\n" + ceilingMissing + "\r\n" + longLine(goodRecord);

TEST(LongLine, ExpansionReadsOnlyItsFirstColumns) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), longLines);
  expectRun(runIn(directory, {"in.dat", "out.cd144"}, "1\n"), screen(progress), "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file("out.cd144"))),
            escapeBytes(goodCard + "\r\n" +
                        cardLine("1234580010300", "   ", "27", "12", " 45", '8', '4') + "\r\n" +
                        goodCard + "\r\n"));
}

TEST(LongLine, EditReadsOnlyItsFirstColumns) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), longLines);
  expectRun(runIn(directory, {"in.dat"}, "0\n"),
            screen(header + "\r\n  12345 80 01 03 00   CEILING HEIGHT MISSING    "), "", 0);
}

}  // namespace
}  // namespace talven
