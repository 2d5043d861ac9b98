// Connecting units to files and devices, driven directly: the command-line
// words in order of first use, the file-name prompt and its answers, the
// device names, the refusal of a file another unit holds, and the error of
// every kind of failed open. The error stop is turned into an exception so
// that each report can be checked whole. Each test runs inside a scratch
// directory, so the names in the reports are the short names given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "talven/transport/file_connection_fixture.h"
#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/error_stop.h"
#include "transport/file_connection.h"
#include "transport/record_reader.h"
#include "transport/record_writer.h"
#include "transport/units.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::fileExists;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using connection_tests::FileConnection;
using connection_tests::openReport;
using connection_tests::promptForUnit7;
using connection_tests::promptForUnit8;
using connection_tests::repeated;

namespace fs = std::filesystem;

TEST_F(FileConnection, WordsAreTakenInOrderOfFirstUseThenTheUserIsAsked) {
  start({"first.dat", "second.dat"}, "third.dat\n");
  EXPECT_EQ(nameFor(7), "first.dat");
  EXPECT_EQ(nameFor(8), "second.dat");
  EXPECT_EQ(nameFor(9), "third.dat");
  // Nothing was on the screen, so the prompt starts where the cursor stands.
  EXPECT_EQ(escapeBytes(screenBytes()), escapeBytes(talven::testing::fileNamePrompt(9)));
}

TEST_F(FileConnection, WordIsUsedWholeThenTrimmedOfBlanksOnly) {
  const std::string name80(80, 'n');
  const std::string name78(78, 'm');
  const std::string longest(longestUnitName, 'L');
  const struct {
    std::string word;
    std::string name;
  } cases[] = {
      {"  in.dat  ", "in.dat"},
      {"\tin.dat", "\tin.dat"},
      {"in .dat", "in .dat"},
      {name80 + "TAIL", name80 + "TAIL"},
      {name78 + "  zz", name78 + "  zz"},
      {"  " + longest + "  ", longest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(escapeBytes(c.word.substr(0, 100)));
    start({c.word});
    EXPECT_EQ(escapeBytes(nameFor(7)), escapeBytes(c.name));
    EXPECT_EQ(screenBytes(), "");
  }
}

// No path the system opens is longer than longestUnitName, so a longer name
// is refused with the system's own reason, from a word or from an answer.
TEST_F(FileConnection, NameLongerThanAnyPathIsRefusedAsTooLong) {
  const std::string tooLong(longestUnitName + 1, 'x');
  const std::string report = "\r\nrun-time error F6419: OPEN(" +
                             tooLong.substr(0, longestUnitName) +
                             ")\r\n- FILE CANNOT BE OPENED: File name too long\r\n";
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "answer" : "word");
    if (asked) {
      start({}, tooLong + "\n");
    } else {
      start({tooLong});
    }
    const testing::StopCaught stopped = stopOf([&] { nextFileName(7); });
    EXPECT_EQ(stopped.number, ErrorNumber::openFailed);
    if (testing::programIsWindows()) {
      // Windows has its own words for the reason.
      const std::string start = report.substr(0, report.find(": File name too long") + 2);
      EXPECT_TRUE(stopped.report.starts_with(start) && stopped.report.ends_with("\r\n") &&
                  stopped.report.size() > start.size() + 2)
          << escapeBytes(stopped.report.substr(start.size() - 40));
    } else {
      EXPECT_EQ(stopped.report, report);
    }
  }
}

TEST_F(FileConnection, BlankWordsAskAfterEndingThePendingScreenLineOnce) {
  start({"", "   "}, "\n   \n  in.dat  \nout.dat\n");
  ConsoleWriter::writeRecord(talven::testing::reportHeaderRecord);
  EXPECT_EQ(nameFor(7), "in.dat");
  EXPECT_EQ(nameFor(8), "out.dat");
  // The CR LF comes before the first question only, and the screen line
  // stays pending, so the next record starts a line of its own.
  EXPECT_EQ(escapeBytes(screenBytes()),
            escapeBytes(std::string(talven::testing::reportHeaderRecord.substr(1)) + "\r\n" +
                        repeated(promptForUnit7, 3) + "\r\n" + std::string(promptForUnit8)));
  EXPECT_TRUE(screenState().linePending);
}

TEST_F(FileConnection, AnswersComeFromTheSameBufferedInputAsTheOptionAnswer) {
  start({}, "1\nobs.dat\nout.dat\n");
  ReadLine answer;
  ASSERT_TRUE(RecordReader::readLine(keyboardUnit, answer));
  EXPECT_EQ(answer.characters, "1");
  RecordReader::finishLine(keyboardUnit);
  EXPECT_EQ(nameFor(7), "obs.dat");
  EXPECT_EQ(nameFor(8), "out.dat");
}

TEST_F(FileConnection, AnswerIsUsedWholeHoweverManyBlocksItSpans) {
  const std::string name80(80, 'a');
  const std::string name3000 = repeated("0123456789", 300);
  // Appended line by line: GCC 12 at -O3 warns (-Wrestrict, wrongly) when
  // a literal is prepended to a temporary string.
  std::string answers = " ";
  answers += std::string(78, 'b') + "KEPT   \n";
  answers += name80 + "REST OF LINE\r\n";
  answers += name3000 + "\nnext.dat\n";
  start({}, answers);
  EXPECT_EQ(nameFor(7), std::string(78, 'b') + "KEPT");
  EXPECT_EQ(nameFor(8), name80 + "REST OF LINE");
  EXPECT_EQ(nameFor(9), name3000);
  EXPECT_EQ(nameFor(10), "next.dat");
}

TEST_F(FileConnection, EndOfInputWhileThePromptWaitsStopsTheRun) {
  start({}, "\n  \n");
  const testing::StopCaught stopped = stopOf([&] { nextFileName(7); });
  EXPECT_EQ(stopped.number, ErrorNumber::endOfKeyboardInput);
  EXPECT_EQ(stopped.operation, Operation::read);
  EXPECT_EQ(escapeBytes(stopped.report),
            escapeBytes("\r\nrun-time error F6501: READ(CON)\r\n- END OF KEYBOARD INPUT\r\n"));
  EXPECT_EQ(escapeBytes(screenBytes()), escapeBytes(repeated(promptForUnit7, 3)));
}

// A read-only file (0444; on Windows the read-only attribute) opens, since
// the input file is opened for reading only; file_connection_posix_test.cpp
// checks the descriptor's access mode.
TEST_F(FileConnection, InputFileIsOpenedForReadingOnlyAndEnteredInTheTable) {
  writeFile(dir_.file("in.dat"), "first\r\nsecond\n");
  fs::permissions(dir_.file("in.dat"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  start({"in.dat"});
  Unit& unit = connectUnit(inputUnit, Operation::read);
  EXPECT_EQ(findUnit(inputUnit), &unit);
  EXPECT_EQ(unit.name.view(), "in.dat");
  EXPECT_EQ(unit.device, Device::none);
  ReadLine line;
  ASSERT_TRUE(RecordReader::readLine(inputUnit, line));
  EXPECT_EQ(line.characters, "first");
  ASSERT_TRUE(RecordReader::readLine(inputUnit, line));
  EXPECT_EQ(line.characters, "second");
  EXPECT_FALSE(RecordReader::readLine(inputUnit, line));
}

TEST_F(FileConnection, FailedOpenStopsWithTheNumberOfTheReasonAndLeavesTheTable) {
  fs::create_directory(dir_.file("folder"));
  // Making a symbolic link takes a privilege on Windows; the case is POSIX only.
  std::error_code linkFailed;
  fs::create_symlink("loop", dir_.file("loop"), linkFailed);
  if (!testing::programIsWindows()) {
    ASSERT_FALSE(linkFailed) << linkFailed.message();
  }
  const struct {
    std::string name;  // as typed; a NUL byte can only come from an answer
    Operation firstUse;
    std::string report;
  } cases[] = {
      {"missing.dat", Operation::read,
       openReport("6416", "missing.dat", "FILE OR DIRECTORY NOT FOUND")},
      {"folder", Operation::read, openReport("6414", "folder", "ACCESS DENIED")},
      {"folder", Operation::write, openReport("6414", "folder", "ACCESS DENIED")},
      {"nodir/out.dat", Operation::write,
       openReport("6416", "nodir/out.dat", "FILE OR DIRECTORY NOT FOUND")},
      {std::string("in\0.dat", 7), Operation::read,
       openReport("6412", std::string("in\0.dat", 7), "INVALID FILE NAME")},
      {"loop", Operation::read,
       openReport("6419", "loop", "FILE CANNOT BE OPENED: Too many levels of symbolic links")},
  };
  for (const auto& c : cases) {
    if (c.name == "loop" && testing::skipPosixOnlyCase("loop", "a loop of symbolic links"))
      continue;
    SCOPED_TRACE(escapeBytes(c.name));
    start({}, c.name + "\n");
    const testing::StopCaught stopped = stopOf([&] { connectUnit(inputUnit, c.firstUse); });
    EXPECT_EQ(stopped.operation, Operation::open);
    EXPECT_EQ(escapeBytes(stopped.name), escapeBytes(c.name));
    EXPECT_EQ(escapeBytes(stopped.report), escapeBytes(c.report));
    EXPECT_EQ(findUnit(inputUnit), nullptr);
  }
  EXPECT_FALSE(fileExists(dir_.file("nodir")));
}

// The new file's permissions: file_connection_posix_test.cpp.
TEST_F(FileConnection, OutputFileIsCreatedOrOpenedAndEmptiedOnlyAtTheFirstWrite) {
  writeFile(dir_.file("in.dat"), "");
  writeFile(dir_.file("old.dat"), "older and longer contents\r\n");
  start({"in.dat", "new.dat"});
  connectUnit(inputUnit, Operation::read);
  connectUnit(outputUnit, Operation::write);
  EXPECT_TRUE(fileExists(dir_.file("new.dat")));

  start({"old.dat"});
  connectUnit(outputUnit, Operation::write);
  EXPECT_EQ(readFile(dir_.file("old.dat")), "older and longer contents\r\n");
  RecordWriter::writeRecord("new");
  closeAllUnits();
  EXPECT_EQ(escapeBytes(readFile(dir_.file("old.dat"))), escapeBytes("new\r\n"));
}

TEST_F(FileConnection, OutputThatIsTheInputFileIsRefusedBeforeItIsTouched) {
  const std::string contents = "123458001022310027 12 45 8 4\r\n";
  writeFile(dir_.file("in.dat"), contents);
  fs::create_hard_link(dir_.file("in.dat"), dir_.file("hard.dat"));
  // Making a symbolic link takes a privilege on Windows; that case is POSIX only.
  std::error_code linkFailed;
  fs::create_symlink("in.dat", dir_.file("soft.dat"), linkFailed);
  if (!testing::programIsWindows()) {
    ASSERT_FALSE(linkFailed) << linkFailed.message();
  }
  const std::string outputNames[] = {"in.dat",   "IN.DAT",   "In.Dat",           "./in.dat",
                                     "hard.dat", "soft.dat", dir_.file("in.dat")};
  for (const std::string& output : outputNames) {
    if (output == "soft.dat" && testing::skipPosixOnlyCase(output, "a symbolic link")) continue;
    SCOPED_TRACE(output);
    start({"in.dat", output});
    connectUnit(inputUnit, Operation::read);
    const testing::StopCaught stopped = stopOf([&] { connectUnit(outputUnit, Operation::write); });
    EXPECT_EQ(escapeBytes(stopped.report),
              escapeBytes(openReport("6413", output, "FILE ALREADY IN USE BY ANOTHER UNIT")));
    EXPECT_EQ(findUnit(outputUnit), nullptr);
    closeAllUnits();
    EXPECT_EQ(readFile(dir_.file("in.dat")), contents);
  }
  // The name rule comes before any open, so no file of the other case
  // appears (on Windows every case of the name is in.dat itself).
  if (!testing::programIsWindows()) {
    EXPECT_FALSE(fileExists(dir_.file("IN.DAT")));
    EXPECT_FALSE(fileExists(dir_.file("In.Dat")));
  }
}

TEST_F(FileConnection, DeviceNamesConnectTheUnitToTheDevice) {
  start({"con.dat", "Err.txt"}, "0\nfrom the keyboard\n");
  ReadLine line;
  ASSERT_TRUE(RecordReader::readLine(keyboardUnit, line));
  RecordReader::finishLine(keyboardUnit);
  const Unit& console = connectUnit(inputUnit, Operation::read);
  EXPECT_EQ(console.device, Device::console);
  EXPECT_EQ(console.name.view(), "con");
  ASSERT_TRUE(RecordReader::readLine(inputUnit, line));
  EXPECT_EQ(line.characters, "from the keyboard");
  const Unit& standardError = connectUnit(outputUnit, Operation::write);
  EXPECT_EQ(standardError.device, Device::standardError);
  EXPECT_EQ(standardError.name.view(), "Err");
  EXPECT_EQ(standardError.handle, platform::standardError());
}

TEST_F(FileConnection, NullDeviceIsNamedNulAndExemptFromTheSameNameRule) {
  start({"nul.dat", "Nul"});
  const Unit& input = connectUnit(inputUnit, Operation::read);
  EXPECT_EQ(input.device, Device::nullDevice);
  EXPECT_EQ(input.name.view(), "NUL");
  const Unit& output = connectUnit(outputUnit, Operation::write);
  EXPECT_EQ(output.device, Device::nullDevice);
  EXPECT_EQ(output.name.view(), "NUL");
  ReadLine line;
  EXPECT_FALSE(RecordReader::readLine(inputUnit, line));
}

TEST_F(FileConnection, ConsoleForBothUnitsIsTheSameName) {
  start({"CON", "con.txt"});
  connectUnit(inputUnit, Operation::read);
  const testing::StopCaught stopped = stopOf([&] { connectUnit(outputUnit, Operation::write); });
  EXPECT_EQ(escapeBytes(stopped.report),
            escapeBytes(openReport("6413", "con.txt", "FILE ALREADY IN USE BY ANOTHER UNIT")));
}

TEST_F(FileConnection, MissingPrinterFailsWithItsReport) {
  TALVEN_SKIP_UNLESS_POSIX("the printer is /dev/lp0 on POSIX systems, LPT1 on Windows");
  if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a printer device";
  start({"prn.txt"});
  const testing::StopCaught stopped = stopOf([&] { connectUnit(outputUnit, Operation::write); });
  EXPECT_EQ(escapeBytes(stopped.report),
            escapeBytes(openReport("6416", "prn.txt", "FILE OR DIRECTORY NOT FOUND")));
}

TEST_F(FileConnection, TwentyOneUnitsFindNoFreeSlot) {
  start(std::vector<std::string>(21, "NUL"));
  for (std::int16_t number = 10; number < 30; ++number) connectUnit(number, Operation::read);
  const testing::StopCaught stopped = stopOf([&] { connectUnit(30, Operation::read); });
  EXPECT_EQ(escapeBytes(stopped.report),
            escapeBytes(openReport("6418", "NUL", "NO FREE UNIT SLOT")));
  EXPECT_EQ(findUnit(30), nullptr);
  EXPECT_NE(findUnit(29), nullptr);
}

}  // namespace
}  // namespace talven
