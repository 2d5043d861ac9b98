// What the program does with Windows' own ways with files, from end to end:
// names that Windows reserves for devices, names
// Windows rejects, names in any letter case, a second name for a file (a hard link), a file that
// another program holds, names outside the ANSI code page, and a Ctrl-Z in
// an answer that comes through a pipe. Cases whose meaning is the same on
// POSIX systems run against every build of the program and expect the same
// bytes; the others skip themselves against a POSIX program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/background_run.h"
#include "support/card_text.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "windows/one_observation.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::expectRun;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::screen;
using testing::TempDir;
using testing::writeFile;

#define SKIP_UNLESS_WINDOWS(reason) \
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: " << (reason)

// Wine takes the names in the command line and on disk to be in the
// locale's character set; UTF-8 is what the tests write.
RunOptions optionsWithUtf8Names(const TempDir& directory, std::vector<std::string> words,
                                std::string typed) {
  RunOptions options = testing::optionsIn(directory, std::move(words), std::move(typed));
  options.environment = {"LC_ALL=C.UTF-8"};
  return options;
}

RunResult runWithUtf8Names(const TempDir& directory, std::vector<std::string> words,
                           std::string typed) {
  return testing::runProgram(optionsWithUtf8Names(directory, std::move(words), std::move(typed)));
}

// The report of a name the open refuses.
std::string openReport(const std::string& number, const std::string& name,
                       const std::string& message) {
  return testing::errorReport(number, "OPEN", name, message);
}

int entriesIn(const TempDir& directory) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    ++count;
  }
  return count;
}

// talven decides what a device is by the part of the name before its last
// dot. On POSIX systems these names are files; Windows keeps them for its
// devices in every folder, so talven.exe refuses them before anything is
// created (a file under such a name no Windows tool could open or delete).
TEST(WindowsNames, ReservedLookingNamesThatNameNoDeviceOfTalvensAreFilesOrRefused) {
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"con.x.y", "com2.dat"},
      {"aux.dat.txt", "lpt2.txt"},
      {"nul.a.b", "prn.x.cd144"},
  };
  for (const auto& names : cases) {
    SCOPED_TRACE(std::string(names.input) + " to " + names.output);
    const TempDir directory;
    writeFile(directory.file(names.input), record);
    if (testing::programIsWindows()) {
      writeFile(directory.file("obs.dat"), record);
      expectRun(runWithUtf8Names(directory, {names.input}, "0\n"), screen(header),
                openReport("6412", names.input, "INVALID FILE NAME"), 1);
      expectRun(runWithUtf8Names(directory, {"obs.dat", names.output}, "1\n"), screen(progress),
                openReport("6412", names.output, "INVALID FILE NAME"), 1);
      EXPECT_EQ(entriesIn(directory), 2);
      continue;
    }
    expectRun(runWithUtf8Names(directory, {names.input}, "0\n"), screen(header + reportLine), "",
              0);
    expectRun(runWithUtf8Names(directory, {names.input, names.output}, "1\n"), screen(progress), "",
              0);
    EXPECT_EQ(escapeBytes(readFile(directory.file(names.output))), escapeBytes(card));
    EXPECT_EQ(entriesIn(directory), 2);
  }
}

const std::string inUse = "FILE ALREADY IN USE BY ANOTHER UNIT";

// Another letter case of the same name, and a hard link: either way the
// output would be the input file, and the run stops before touching it.
TEST(WindowsNames, TheInputFileUnderAnotherNameIsRefusedAsOutput) {
  const TempDir directory;
  writeFile(directory.file("obs.dat"), record);
  std::filesystem::create_hard_link(directory.file("obs.dat"), directory.file("link.dat"));
  for (const char* output : {"OBS.DAT", "Obs.Dat", "link.dat"}) {
    SCOPED_TRACE(output);
    expectRun(runWithUtf8Names(directory, {"obs.dat", output}, "1\n"), screen(progress),
              openReport("6413", output, inUse), 1);
    EXPECT_EQ(readFile(directory.file("obs.dat")), record);
    EXPECT_EQ(entriesIn(directory), 2);
  }
}

// Names on Windows are the same in any letter case, so a name that differs
// from the input file's in more than letter case can still be that file.
TEST(WindowsNames, LetterCaseDoesNotMatterToWindows) {
  SKIP_UNLESS_WINDOWS("names that differ in letter case name one file");
  const TempDir directory;
  writeFile(directory.file("obs.dat"), record);
  expectRun(runWithUtf8Names(directory, {"OBS.DAT"}, "0\n"), screen(header + reportLine), "", 0);
  const std::string folder = std::filesystem::path(directory.path()).filename().string();
  for (const std::string& name : {std::string("./OBS.DAT"), "../" + folder + "/Obs.dat"}) {
    SCOPED_TRACE(name);
    expectRun(runWithUtf8Names(directory, {"obs.dat", name}, "1\n"), screen(progress),
              openReport("6413", name, inUse), 1);
    EXPECT_EQ(readFile(directory.file("obs.dat")), record);
    EXPECT_EQ(entriesIn(directory), 1);
  }
}

// Characters that Windows allows in no file name.
TEST(WindowsNames, NamesWindowsRejectsAreInvalidNames) {
  SKIP_UNLESS_WINDOWS("'?', '<' and '|' are valid in POSIX file names");
  const TempDir directory;
  writeFile(directory.file("obs.dat"), record);
  const std::string invalid = "INVALID FILE NAME";
  for (const char* name : {"a?b.dat", "a<b.dat", "a|b.dat"}) {
    SCOPED_TRACE(name);
    expectRun(runWithUtf8Names(directory, {name}, "0\n"), screen(header),
              openReport("6412", name, invalid), 1);
    expectRun(runWithUtf8Names(directory, {"obs.dat", name}, "1\n"), screen(progress),
              openReport("6412", name, invalid), 1);
    EXPECT_EQ(entriesIn(directory), 1);
  }
}

// Another program holds the file open and shares it with nobody.
TEST(WindowsFiles, FileHeldByAnotherProgramIsAccessDenied) {
  SKIP_UNLESS_WINDOWS("files held open with no sharing");
  const char* holder = std::getenv("TALVEN_TEST_FILE_HOLDER");
  if (holder == nullptr || *holder == '\0') {
    GTEST_SKIP() << "TALVEN_TEST_FILE_HOLDER names no file_holder.exe";
  }
  const testing::ProgramCommand program = testing::programUnderTest();
  // The holder runs in the background, under the same launcher, until the
  // run of talven is over.
  const std::string script =
      "launch() { if [ -n \"$LAUNCHER\" ]; then \"$LAUNCHER\" \"$@\"; else \"$@\"; fi; }\n"
      "held=$1; shift\n"
      "launch \"$HOLDER\" \"$held\" release > held.txt &\n"
      "tries=0; until grep -q held held.txt 2> /dev/null; do\n"
      "  tries=$((tries + 1)); [ $tries -lt 600 ] || { echo 'not held' >&2; exit 99; }; sleep "
      "0.05\n"
      "done\n"
      "launch \"$PROGRAM\" \"$@\"; status=$?\n"
      ": > release; wait; rm -f held.txt release; exit $status\n";
  const std::string launcher = program.programPath.empty() ? "" : program.executable;
  const std::string path =
      program.programPath.empty() ? program.executable : program.programPath[0];
  const struct {
    const char* what;
    std::string held;
    std::vector<std::string> words;
    std::string answer;
    std::string shown;
    std::string name;
  } cases[] = {
      {"the input file", "obs.dat", {"obs.dat"}, "0\n", header, "obs.dat"},
      {"the output file", "out.cd144", {"obs.dat", "out.cd144"}, "1\n", progress, "out.cd144"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir directory;
    writeFile(directory.file("obs.dat"), record);
    writeFile(directory.file("out.cd144"), "earlier output\r\n");
    RunOptions options = optionsWithUtf8Names(directory, {}, c.answer);
    options.executable = "/bin/sh";
    options.arguments = {"-c", script, "sh", c.held};
    options.arguments.insert(options.arguments.end(), c.words.begin(), c.words.end());
    options.environment.push_back("LAUNCHER=" + launcher);
    options.environment.push_back("HOLDER=" + std::string(holder));
    options.environment.push_back("PROGRAM=" + path);
    expectRun(testing::runProgram(options), screen(c.shown),
              openReport("6414", c.name, "ACCESS DENIED"), 1);
    EXPECT_EQ(readFile(directory.file("obs.dat")), record);
    EXPECT_EQ(readFile(directory.file("out.cd144")), "earlier output\r\n");
  }
}

// UTF-8 inside, UTF-16 on Windows: names outside any ANSI code page open,
// are created and are reported as the same bytes.
TEST(WindowsNames, NamesOutsideTheAnsiCodePageOpenAndAreCreated) {
  const TempDir directory;
  const std::string input = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1-\xE8\xA6\xB3\xE6\xB8\xAC.dat";
  const std::string output = "donn\xC3\xA9"
                             "es-\xE8\xA6\xB3\xE6\xB8\xAC.cd144";
  const std::string missing = "\xC3\xA9t\xC3\xA9-\xE2\x82\xAC.dat";
  writeFile(directory.file(input), record);
  expectRun(runWithUtf8Names(directory, {input}, "0\n"), screen(header + reportLine), "", 0);
  expectRun(runWithUtf8Names(directory, {input, output}, "1\n"), screen(progress), "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file(output))), escapeBytes(card));
  expectRun(runWithUtf8Names(directory, {}, "1\n" + input + "\n" + output + "\n"),
            screen("\r\n" + talven::testing::fileNamePrompt(7) + progress + "\r\n" +
                   talven::testing::fileNamePrompt(8)),
            "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file(output))), escapeBytes(card));
  expectRun(runWithUtf8Names(directory, {missing}, "0\n"), screen(header),
            openReport("6416", missing, "FILE OR DIRECTORY NOT FOUND"), 1);
  EXPECT_EQ(entriesIn(directory), 2);
}

// A Ctrl-Z before the line end of the answer ends the keyboard input, from
// a pipe as from a console.
TEST(WindowsStandardInput, CtrlZInAPipedAnswerEndsTheKeyboardInput) {
  const TempDir directory;
  writeFile(directory.file("obs.dat"), record);
  for (const std::string answer : {"\x1a\r\n", "\x1a\n", "1\x1a\r\n", "\x1a"}) {
    SCOPED_TRACE(escapeBytes(answer));
    expectRun(runWithUtf8Names(directory, {"obs.dat", "out.cd144"}, answer), screen(""),
              testing::errorReport("6501", "READ", "CON", "END OF KEYBOARD INPUT"), 1);
    EXPECT_EQ(entriesIn(directory), 1);
  }
}

// A name answered in double quotes, as a file dragged into a console
// window or Explorer's "Copy as path" gives it: on Windows the quotes go,
// with the blanks inside them; elsewhere a quote is a character of a name.
TEST(WindowsStandardInput, AQuotedNameAnswerIsTheNameInsideOnWindows) {
  const TempDir directory;
  writeFile(directory.file("obs.dat"), record);
  const std::string asked = header + "\r\n" + talven::testing::fileNamePrompt(7);
  for (const std::string answer : {"\"obs.dat\"", "  \" obs.dat\" "}) {
    SCOPED_TRACE(answer);
    const RunResult run = runWithUtf8Names(directory, {}, "0\n" + answer + "\n");
    if (testing::programIsWindows()) {
      expectRun(run, screen(asked + "\r\n" + reportLine.substr(2)), "", 0);
    } else {
      const size_t first = answer.find_first_not_of(' ');
      const std::string trimmed = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
      expectRun(run, screen(asked), openReport("6416", trimmed, "FILE OR DIRECTORY NOT FOUND"), 1);
    }
  }
  // Only one pair, around the whole answer, is taken away.
  expectRun(runWithUtf8Names(directory, {}, "0\n\"\"obs.dat\"\"\n"), screen(asked),
            testing::programIsWindows()
                ? openReport("6412", "\"obs.dat\"", "INVALID FILE NAME")
                : openReport("6416", "\"\"obs.dat\"\"", "FILE OR DIRECTORY NOT FOUND"),
            1);
  EXPECT_EQ(entriesIn(directory), 1);
}

// A Ctrl-Z at the end of a file name's answer ends the keyboard input, as
// it does for the option's answer, on every system: no file is named by it.
// (After the last line end of piped input a Ctrl-Z is the input's end
// mark, for the option's answer and a name's alike.)
TEST(WindowsStandardInput, CtrlZAtTheEndOfANameAnswerEndsTheKeyboardInput) {
  const TempDir directory;
  writeFile(directory.file("obs.dat"), record);
  const std::string endOfInput =
      testing::errorReport("6501", "READ", "CON", "END OF KEYBOARD INPUT");
  for (const std::string answer : {"obs.dat\x1a\n", "obs.dat\x1a\r\n", "\x1a\r\n"}) {
    SCOPED_TRACE(escapeBytes(answer));
    expectRun(runWithUtf8Names(directory, {}, "0\n" + answer),
              screen(header + "\r\n" + talven::testing::fileNamePrompt(7)), endOfInput, 1);
    expectRun(runWithUtf8Names(directory, {"obs.dat"}, "1\n" + answer),
              screen(progress + "\r\n" + talven::testing::fileNamePrompt(8)), endOfInput, 1);
    EXPECT_EQ(entriesIn(directory), 1);
  }
}

// Ctrl-C while the program waits for a pipe that never speaks: it takes no
// next step, so the handler ends it after the five seconds' grace time,
// with the same status (0xC000013A, of which the exit status a POSIX parent
// sees keeps the lowest byte). The seam delivers Ctrl-C 200 ms into the
// first read, the answer's.
TEST(WindowsStandardInput, CtrlCDuringAReadOfASilentPipeEndsTheProgramAfterTheGraceTime) {
  SKIP_UNLESS_WINDOWS("Ctrl-C and its grace time");
  const TempDir directory;
  RunOptions options = optionsIn(directory, {"obs.dat", "out.cd144"}, "");
  options.environment.push_back("TALVEN_TEST_CTRL_C_AT_READ=1,200");
  testing::BackgroundRun run(options);
  const testing::BackgroundEnd end = run.finish();
  EXPECT_TRUE(WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == 0x3A)
      << "wait status " << end.waitStatus;
  EXPECT_EQ(escapeBytes(end.standardOutput), escapeBytes(testing::bannerAndPrompt()));
  EXPECT_EQ(entriesIn(directory), 0);
}

}  // namespace
}  // namespace talven
