// talven-check.exe as a Windows tool: "/?" alone is the help, `*` and `?`
// in a file word stand for the matching files (cmd leaves them to the
// program), a word that matches nothing is named in its message, and a
// window of its own waits before it closes. The cases that mean the same
// on POSIX systems run against both builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "windows/one_observation.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::expectRun;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

RunResult runCheck(const TempDir& directory, std::vector<std::string> words,
                   std::vector<std::string> environment = {}) {
  RunOptions options = testing::optionsIn(directory, {}, "");
  options.environment = std::move(environment);
  testing::startCommand(testing::companionUnderTest("check/talven-check"), std::move(words),
                        options.executable, options.arguments);
  return testing::runProgram(options);
}

TEST(TalvenCheckWords, SlashQuestionMarkAloneIsTheHelpOnWindows) {
  const TempDir directory;
  const RunResult help = runCheck(directory, {"--help"});
  const RunResult asked = runCheck(directory, {"/?"});
  if (testing::programIsWindows()) {
    expectRun(asked, help.standardOutput, "", 0);
    EXPECT_NE(help.standardOutput.find("Usage: talven-check"), std::string::npos);
  } else {
    expectRun(asked, "", "talven-check: /?: No such file or directory\n", 2);
  }
  // Beside another word it is a file's name: on Windows a pattern for the
  // one-letter names of the drive's root, which differ from machine to
  // machine, so only what holds for any of them is compared.
  writeFile(directory.file("a.dat"), record);
  const RunResult beside = runCheck(directory, {"--csv", "a.dat", "/?"});
  EXPECT_EQ(beside.standardOutput.find("Usage: talven-check"), std::string::npos);
  EXPECT_NE(beside.standardOutput.find("\na.dat,12345,1980,1,"), std::string::npos);
  EXPECT_NE(beside.exitStatus, 0);  // a.dat is unfit
}

// The files of the word's folder that match, in name order (letter case
// ignored), each written as the word writes its folder: the CSV of a shell
// that expands them itself.
TEST(TalvenCheckWords, WildcardsStandForTheMatchingFilesInNameOrder) {
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a POSIX shell expands them";
  const TempDir directory;
  for (const char* name : {"b.dat", "A.dat", "c.DAT", "a.data", "sub/d.dat"}) {
    std::filesystem::create_directories(std::filesystem::path(directory.file(name)).parent_path());
    writeFile(directory.file(name), record);
  }
  const RunResult expanded = runCheck(directory, {"--csv", "A.dat", "b.dat", "c.DAT"});
  EXPECT_EQ(expanded.exitStatus, 1);
  EXPECT_NE(expanded.standardOutput.find("\r\nc.DAT,12345,1980,1,"), std::string::npos);
  expectRun(runCheck(directory, {"--csv", "*.dat"}), expanded.standardOutput, "", 1);
  expectRun(runCheck(directory, {"--csv", "?.DAT"}), expanded.standardOutput, "", 1);
  // As cmd starts it: cmd passes the word on untouched.
  const testing::ProgramCommand check = testing::companionUnderTest("check/talven-check");
  if (!check.programPath.empty()) {
    RunOptions options;
    options.workingDirectory = directory.path();
    options.executable = check.executable;
    options.arguments = {"cmd", "/c", check.programPath[0], "--csv", "*.dat"};
    expectRun(testing::runProgram(options), expanded.standardOutput, "", 1);
  }
  const RunResult inFolder = runCheck(directory, {"--csv", "sub\\*"});
  EXPECT_NE(inFolder.standardOutput.find("\r\nsub\\d.dat,12345,"), std::string::npos);
}

// cmd makes the file of "> report.dat" before the program starts, so that
// "*.dat" matches it: it is left out with a note, and the rest checked.
TEST(TalvenCheckWords, AWildcardLeavesOutTheFileStandardOutputGoesTo) {
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a POSIX shell expands them";
  const TempDir directory;
  writeFile(directory.file("a.dat"), record);
  const RunResult alone = runCheck(directory, {"--csv", "a.dat"});
  RunOptions options = testing::optionsIn(directory, {}, "");
  testing::startCommand(testing::companionUnderTest("check/talven-check"), {"--csv", "*.dat"},
                        options.executable, options.arguments);
  options.standardOutputFile = directory.file("report.dat");
  expectRun(testing::runProgram(options), "",
            "talven-check: report.dat: left out: standard output goes to it\r\n", 1);
  EXPECT_EQ(escapeBytes(testing::readFile(directory.file("report.dat"))),
            escapeBytes(alone.standardOutput));
}

// A word that matches nothing is kept as given, so the message names it;
// the files after it are checked all the same.
TEST(TalvenCheckWords, AWordThatMatchesNothingIsNamedInItsMessage) {
  const TempDir directory;
  writeFile(directory.file("a.dat"), record);
  const RunResult run = runCheck(directory, {"--csv", "x*.dat", "a.dat"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError.rfind("talven-check: x*.dat: ", 0), 0u) << run.standardError;
  EXPECT_NE(run.standardOutput.find("\na.dat,12345,1980,1,"), std::string::npos);
}

TEST(TalvenCheckWords, AWindowOfItsOwnWaitsForEnterBeforeItCloses) {
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a console of its own";
  const TempDir directory;
  writeFile(directory.file("a.dat"), record);
  const RunResult plain = runCheck(directory, {"a.dat"});
  for (const char* console : {"own-window", "own-hidden-window", "shared"}) {
    SCOPED_TRACE(console);
    const bool waits = std::string_view(console) == "own-window";
    expectRun(runCheck(directory, {"a.dat"}, {std::string("TALVEN_TEST_CONSOLE=") + console}),
              plain.standardOutput + (waits ? "Press Enter to close this window." : ""), "", 1);
  }
}

}  // namespace
}  // namespace talven
