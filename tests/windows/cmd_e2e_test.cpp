// talven.exe as cmd and .bat files start it: the command line is the one
// cmd builds, not a re-quoting of words. Each case writes a .bat file
// beside a copy of talven.exe and runs it with `cmd /c`, comparing the
// whole screen, error report, exit status and the folder's files. Windows
// only: they skip themselves against a POSIX program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "windows/one_observation.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using testing::escapeBytes;
using testing::expectRun;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::screen;
using testing::TempDir;
using testing::writeFile;

std::string invalidName(const std::string& name) {
  return testing::errorReport("6412", "OPEN", name, "INVALID FILE NAME");
}

// A folder holding talven.exe, obs.dat and the .bat file to run.
class BatchFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: cmd and .bat files";
    program_ = testing::programUnderTest();
    folder_ = fs::path(scratch_.path()) / "my tools";
    fs::create_directories(folder_ / "sub");
    const std::string exe =
        program_.programPath.empty() ? program_.executable : program_.programPath[0];
    fs::copy_file(exe, folder_ / "talven.exe");
    writeFile((folder_ / "obs.dat").string(), record);
  }

  // Runs `lines` (LF ends become CR LF) as run.bat through `cmd /c`, with
  // `words` after the .bat file's name.
  RunResult runBatch(const std::string& lines, const std::vector<std::string>& words = {}) {
    std::string batch;
    for (const char c : lines) {
      if (c == '\n') batch += '\r';
      batch += c;
    }
    writeFile((folder_ / "run.bat").string(), batch);
    RunOptions options;
    options.workingDirectory = folder_.string();
    options.environment = {"LC_ALL=C.UTF-8"};
    if (program_.programPath.empty()) {
      options.executable = "cmd.exe";
      options.arguments = {"/c", "run.bat"};
    } else {
      options.executable = program_.executable;
      options.arguments = {"cmd", "/c", "run.bat"};
    }
    options.arguments.insert(options.arguments.end(), words.begin(), words.end());
    return testing::runProgram(options);
  }

  std::set<std::string> entries(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  const std::set<std::string> startingEntries{"obs.dat", "run.bat", "sub", "talven.exe"};
  TempDir scratch_;
  testing::ProgramCommand program_;
  fs::path folder_;
};

// The usual idiom for a program beside the .bat file; the folder's blank
// is inside the quotes, the program's name after them.
TEST_F(BatchFile, QuotedFolderBeforeTheProgramsNameGivesTheLinuxBytes) {
  expectRun(runBatch("@echo 1| \"%~dp0\"talven.exe obs.dat out.144\n"), screen(progress), "", 0);
  EXPECT_EQ(escapeBytes(readFile((folder_ / "out.144").string())), escapeBytes(card));
  expectRun(runBatch("@echo 0| \"%~dp0talven.exe\" \"%~dp0obs.dat\"\n"),
            screen(header + reportLine), "", 0);
}

// Names Windows keeps for devices, and a stream colon: refused, never
// created, as the input file and as the output file.
TEST_F(BatchFile, ReservedNamesAndStreamColonsAreInvalidAndCreateNothing) {
  for (const std::string name :
       {"con.x.y", "sub\\con", "nul .txt", "out.144:x", "com2.dat", "lpt2.txt", "C:\\temp\\nul"}) {
    SCOPED_TRACE(name);
    expectRun(runBatch("@echo 1| talven.exe obs.dat \"" + name + "\"\n"), screen(progress),
              invalidName(name), 1);
    expectRun(runBatch("@echo 0| talven.exe \"" + name + "\"\n"), screen(header), invalidName(name),
              1);
    EXPECT_EQ(entries(folder_), startingEntries);
    EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
    EXPECT_EQ(readFile((folder_ / "obs.dat").string()), record);
  }
}

// The program's own device names still open their devices.
TEST_F(BatchFile, TheProgramsOwnDeviceNamesStillOpen) {
  const struct {
    const char* name;
    std::string standardError;  // what the device shows of the cards
  } cases[] = {{"nul.cd144", ""},
               {"NUL", ""},
               // A console unit: the card's first column, "1", is its
               // carriage control, a new page.
               {"err", "\r\n\f\b \r" + card.substr(1)}};
  for (const auto& device : cases) {
    SCOPED_TRACE(device.name);
    expectRun(runBatch(std::string("@echo 1| talven.exe obs.dat ") + device.name + "\n"),
              screen(progress), device.standardError, 0);
  }
  EXPECT_EQ(entries(folder_), startingEntries);
}

TEST_F(BatchFile, SlashQuestionMarkShowsTheHelpInCmdsWays) {
  const RunResult help = runBatch("@talven.exe /?\n");
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.standardError, "");
  EXPECT_EQ(help.standardOutput.rfind("Usage: talven.exe [INPUT [OUTPUT]]\r\n", 0), 0u);
  for (const char* part : {"echo 1| talven.exe obs.dat out.cd144", "F6412", "TALVEN.RME",
                           "convert-all.exe", "\\\\?\\"}) {
    EXPECT_NE(help.standardOutput.find(part), std::string::npos) << part;
  }
  for (size_t at = help.standardOutput.find('\n'); at != std::string::npos;
       at = help.standardOutput.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && help.standardOutput[at - 1] == '\r') << "a line without CR at " << at;
  }
  expectRun(runBatch("@talven.exe --help\n"), help.standardOutput, "", 0);
  // Anywhere but as the only word it is a file name.
  expectRun(runBatch("@echo 0| talven.exe obs.dat /?\n"), screen(header + reportLine), "", 0);
}

// The .bat files of a document: each block indented by four blanks that
// begins with "@echo off", without its indent.
std::vector<std::string> batchExamples(const std::string& document) {
  std::vector<std::string> examples;
  std::istringstream lines(readFile(std::string(TALVEN_SOURCE_DIR) + "/" + document));
  std::string* example = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "    @echo off") example = &examples.emplace_back();
    if (example != nullptr && !line.starts_with("    ")) example = nullptr;
    if (example != nullptr) *example += line.substr(4) + "\n";
  }
  return examples;
}

// Every .bat file the documents show that takes its file as %1 runs on
// names that hold cmd's special characters: the file is expanded, and the
// message of a failed run names the file; no part of a name runs as a
// command. Wine's cmd differs from Windows' in three ways that keep cases
// out: it expands the percent signs of the text %1 stands for (so no name
// holds one), it echoes a name in the console's code page (so the message
// is compared for ASCII names only), and it reads a .bat file in its own
// code page whatever chcp says (so the example that shows chcp 65001,
// which names its files itself, is not run).
TEST_F(BatchFile, EveryDocumentedBatchFileIsSafeForAnyName) {
  const std::string names[] = {"x&echo PWNED&b.dat", "R&D (a;b) ^!x! ^^ =,.dat",
                               "Sm\xC3\xB8rgen & co.dat"};
  for (const char* document : {"cmake/windows/README.txt", "TALVEN.RME"}) {
    int taken = 0;
    for (const std::string& example : batchExamples(document)) {
      if (example.find("%~1") == std::string::npos) continue;
      ++taken;
      SCOPED_TRACE(std::string(document) + ":\n" + example);
      for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string cards = name.substr(0, name.size() - 4) + ".cd144";
        writeFile((folder_ / name).string(), record);
        expectRun(runBatch(example, {name}), screen(progress), "", 0);
        EXPECT_EQ(escapeBytes(readFile((folder_ / cards).string())), escapeBytes(card));
        fs::remove(folder_ / name);
        fs::remove(folder_ / cards);

        const RunResult failed = runBatch(example, {name});
        const bool ascii = std::ranges::all_of(name, [](char c) { return c > 0; });
        EXPECT_TRUE(!ascii ||
                    failed.standardOutput.ends_with("\r\ntalven failed on \"" + name + "\"\r\n"))
            << escapeBytes(failed.standardOutput);
        EXPECT_NE(failed.exitStatus, 0);
        EXPECT_EQ(failed.standardOutput.find("PWNED\r\n"), std::string::npos);
        EXPECT_EQ(entries(folder_), startingEntries);
      }
    }
    EXPECT_EQ(taken, 1) << document;
  }
}

// Ctrl-C as cmd's user meets it. Wine delivers no console event to a
// program on pipes, so the program's test seam (TALVEN_TEST_CTRL_C_AT_READ)
// delivers it as the system does, on a thread of its own, just before the
// program's Nth read: the answer's (the prompt), or the input file's second
// block. Either way the program ends itself with the status cmd shows for
// Ctrl-C, its pending screen line ended, the output file holding the 34
// whole cards of the first block; the script goes on, as after any failure,
// and ends with that status, which echo leaves as it is (the lowest byte,
// 0x3A, reaches a POSIX parent).
TEST_F(BatchFile, CtrlCEndsTheRunBetweenTwoRecordsWithItsStatus) {
  std::string lines;
  for (int index = 0; index < 100; ++index) lines += record;
  writeFile((folder_ / "big.dat").string(), lines);
  writeFile((folder_ / "answer.txt").string(), "1\r\n");
  const auto runStoppedAtRead = [&](int read) {
    return runBatch("@set TALVEN_TEST_CTRL_C_AT_READ=" + std::to_string(read) +
                    "\n@talven.exe big.dat out.cd144 < answer.txt\n@echo status %errorlevel%\n");
  };
  const std::string status = "status -1073741510\r\n";
  constexpr int controlCExitByte = 0x3A;
  expectRun(runStoppedAtRead(1), testing::bannerAndPrompt() + "\r\n" + status, "",
            controlCExitByte);
  EXPECT_FALSE(fs::exists(folder_ / "out.cd144"));
  expectRun(runStoppedAtRead(3), screen(progress) + status, "", controlCExitByte);
  std::string cards;
  for (int index = 0; index < 34; ++index) cards += card;
  EXPECT_EQ(escapeBytes(readFile((folder_ / "out.cd144").string())), escapeBytes(cards));
}

}  // namespace
}  // namespace talven
