// convert-all as its users run it: copies of it and of talven in a folder
// of their own, away from the build, over folders of observation files
// with every character a name can hold. Each case compares the whole
// screen, the messages, the exit status and every file of every folder.
// The cases run against the Windows build too, under Wine, where they are
// started directly, as Explorer starts a program a folder is dropped on,
// and through cmd and .bat files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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
using testing::TempDir;
using testing::writeFile;

// A temperature 'A5' stops the expansion at the first line.
const std::string badRecord = "1234580010300   27 12 A5 8 4\r\n";
const std::string badReport = testing::errorReport(
    "6101", "READ", "internal", "INVALID CHARACTER IN INTEGER FIELD, LINE 1, COLUMNS 22-24: ' A5'");
const std::string earlierCards = "earlier cards\r\n";

using Folder = std::map<std::string, std::string>;  // file name, bytes

bool windows() { return testing::programIsWindows(); }

// The program's lines: CR LF on Windows, LF elsewhere.
std::string lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + (windows() ? "\r\n" : "\n");
  return joined;
}

// A name as the program under test takes it: Wine's drive Z: is the root.
std::string systemName(const fs::path& path) {
  if (!windows()) return path.string();
  std::string name = "Z:" + path.string();
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

Folder filesIn(const fs::path& folder) {
  Folder files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

void fill(const fs::path& folder, const Folder& files) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : files) writeFile((folder / name).string(), bytes);
}

class ConvertAll : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copies of both programs, outside the build and the zip, in a folder
    // with a blank in its name.
    tools_ = fs::path(scratch_.path()) / "tools copy";
    fs::create_directories(tools_);
    copyProgram(testing::programUnderTest(), "talven");
    copyProgram(testing::companionUnderTest("convert-all"), "convert-all");
  }

  void copyProgram(const testing::ProgramCommand& command, const std::string& name) {
    const fs::path from = command.programPath.empty() ? command.executable : command.programPath[0];
    const fs::path to = tools_ / (name + (windows() ? ".exe" : ""));
    fs::copy_file(from, to);
    if (name == "convert-all") convertAll_ = to;
  }

  RunResult runConvertAll(std::vector<std::string> words,
                          std::vector<std::string> environment = {}) {
    testing::ProgramCommand command = testing::programUnderTest();
    RunOptions options;
    options.workingDirectory = scratch_.path();
    options.environment = std::move(environment);
    options.environment.push_back("LC_ALL=C.UTF-8");
    if (command.programPath.empty()) command.executable = convertAll_.string();
    else command.programPath = {convertAll_.string()};
    testing::startCommand(command, std::move(words), options.executable, options.arguments);
    return testing::runProgram(options);
  }

  // Runs `text` (LF ends become CR LF) as run.bat in the scratch folder
  // through `cmd /c`.
  RunResult runBatch(const std::string& text) {
    std::string batch;
    for (const char c : text) {
      if (c == '\n') batch += '\r';
      batch += c;
    }
    writeFile((fs::path(scratch_.path()) / "run.bat").string(), batch);
    RunOptions options;
    options.workingDirectory = scratch_.path();
    options.environment = {"LC_ALL=C.UTF-8"};
    const testing::ProgramCommand program = testing::programUnderTest();
    testing::ProgramCommand cmd{"cmd.exe", {}};
    if (!program.programPath.empty()) cmd = {program.executable, {"cmd"}};
    testing::startCommand(cmd, {"/c", "run.bat"}, options.executable, options.arguments);
    return testing::runProgram(options);
  }

  fs::path folder(const std::string& name) const { return fs::path(scratch_.path()) / name; }

  TempDir scratch_;
  fs::path tools_;
  fs::path convertAll_;
};

// Names cmd would run, expand or split, an empty file, one of a Ctrl-Z
// alone and one that fails, in a folder whose own name is such a name:
// each converted or failed as it should, in name order, nothing run.
TEST_F(ConvertAll, ExpandsEveryDatFileOfAFolderWhateverTheNames) {
  const fs::path data = folder("R&D 100%");
  const Folder given{{"a&echo PWNED&.dat", record},
                     {"Smith & Jones.dat", record},
                     {"site 100%.dat", record},
                     {"%PATH%.dat", record},
                     {"x^y!.dat", record},
                     {"empty.dat", ""},
                     {"empty.cd144", earlierCards},
                     {"ctrl-z.dat", "\x1a"},
                     {"bad.dat", badRecord},
                     {"bad.cd144", earlierCards},
                     {"notes.txt", "not observations"}};
  fill(data, given);
  fill(data / "sub", {{"inner.dat", record}});
  fill(folder("other"), {{"other.dat", record}});
  const RunResult run = runConvertAll({systemName(data)});
  expectRun(run,
            lines({"Expanding the .dat files in " + systemName(data), "  %PATH%.dat",
                   "  a&echo PWNED&.dat", "  bad.dat FAILED", "  ctrl-z.dat", "  empty.dat",
                   "  site 100%.dat", "  Smith & Jones.dat", "  x^y!.dat", "",
                   "These files failed:", "  " + systemName(data / "bad.dat"),
                   "7 of 8 .dat files expanded, 1 failed."}),
            badReport, 1);
  Folder expected = given;
  for (const char* name : {"a&echo PWNED&", "Smith & Jones", "site 100%", "%PATH%", "x^y!"}) {
    expected[std::string(name) + ".cd144"] = card;
  }
  // No cards from no observations: an empty card file, the earlier one replaced.
  expected["empty.cd144"] = "";
  expected["ctrl-z.cd144"] = "";
  EXPECT_EQ(filesIn(data), expected);
  EXPECT_EQ(filesIn(data / "sub"), (Folder{{"inner.dat", record}}));
  EXPECT_EQ(filesIn(folder("other")), (Folder{{"other.dat", record}}));
  EXPECT_EQ(filesIn(tools_).size(), 2u);
}

// Every word is looked at first: one that names no folder or .dat file
// stops the program before any file is converted, with a message.
TEST_F(ConvertAll, AWordItCannotUseStopsItBeforeAnythingIsConverted) {
  fill(folder("january"), {{"0101.dat", record}, {"0101.cd144", earlierCards}});
  fill(folder("notes"), {{"notes.txt", "x"}});
  const struct {
    fs::path word;
    std::string message;
  } cases[] = {
      {folder("missing"), ": no such file or folder"},
      {folder("notes") / "notes.txt", ": not a .dat file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word.string());
    expectRun(runConvertAll({systemName(folder("january")), systemName(c.word)}), "",
              lines({"convert-all: " + systemName(c.word) + c.message}), 2);
    EXPECT_EQ(filesIn(folder("january")),
              (Folder{{"0101.dat", record}, {"0101.cd144", earlierCards}}));
  }
}

// Files named alone, a folder beside them, and a folder whose path is
// longer than the 260 characters of Windows' old limit.
TEST_F(ConvertAll, DatFilesNamedAloneAndLongFoldersAreExpanded) {
  fs::path deep = folder("deep");
  while (systemName(deep).size() <= 300) deep /= "a-folder-with-a-long-name";
  fill(deep, {{"deep.dat", record}});
  fill(folder("february"), {{"0201.dat", record}, {"0202.DAT", record}, {"0203.dat", badRecord}});
  const std::string named = systemName(folder("february") / "0201.dat");
  const std::string failed = systemName(folder("february") / "0203.dat");
  expectRun(runConvertAll({named, failed, systemName(deep)}),
            lines({"  " + named, "  " + failed + " FAILED",
                   "Expanding the .dat files in " + systemName(deep), "  deep.dat", "",
                   "These files failed:", "  " + failed, "2 of 3 .dat files expanded, 1 failed."}),
            badReport, 1);
  EXPECT_EQ(filesIn(folder("february")), (Folder{{"0201.dat", record},
                                                 {"0201.cd144", card},
                                                 {"0202.DAT", record},
                                                 {"0203.dat", badRecord}}));
  EXPECT_EQ(filesIn(deep), (Folder{{"deep.dat", record}, {"deep.cd144", card}}));
}

// A file named without its folder is still a file to talven, never one of
// its device names: con.dat is no keyboard. Windows keeps the name for its
// console in every folder, so there it is refused before anything runs.
TEST_F(ConvertAll, AFileNamedWithoutItsFolderIsNeverADevice) {
  fill(folder("."), {{"obs.dat", record}, {"con.dat", record}});
  const RunResult run = runConvertAll({"obs.dat", "con.dat"});
  if (windows()) {
    expectRun(run, "",
              lines({"convert-all: con.dat: a name Windows keeps for a device; rename the file"}),
              2);
    EXPECT_FALSE(fs::exists(folder("obs.cd144")));
  } else {
    expectRun(run, lines({"  obs.dat", "  con.dat", "", "2 of 2 .dat files expanded, 0 failed."}),
              "", 0);
    EXPECT_EQ(readFile(folder("con.cd144").string()), card);
    EXPECT_EQ(readFile(folder("obs.cd144").string()), card);
  }
}

// Given no word it takes its own folder; there, as on a fresh unzip, it
// finds no .dat file and says how it is used.
TEST_F(ConvertAll, WithNoDatFileItSaysHowToUseIt) {
  const RunResult run = runConvertAll({});
  EXPECT_EQ(escapeBytes(run.standardError),
            escapeBytes(lines({"convert-all: no .dat file in " + systemName(tools_)})));
  EXPECT_EQ(run.standardOutput.find(
                lines({"", "Usage: convert-all" + std::string(windows() ? ".exe" : "") +
                               " [FOLDER | NAME.dat]..."})),
            0u);
  EXPECT_EQ(run.exitStatus, 2);
  fill(tools_, {{"obs.dat", record}});
  expectRun(runConvertAll({}),
            lines({"Expanding the .dat files in " + systemName(tools_), "  obs.dat", "",
                   "1 of 1 .dat files expanded, 0 failed."}),
            "", 0);
  EXPECT_EQ(readFile((tools_ / "obs.cd144").string()), card);
}

TEST_F(ConvertAll, WithoutTalvenBesideItItSaysWhereItLooked) {
  fill(folder("january"), {{"0101.dat", record}});
  const fs::path talven = tools_ / (windows() ? "talven.exe" : "talven");
  fs::remove(talven);
  const std::string name = windows() ? "talven.exe" : "talven";
  expectRun(runConvertAll({systemName(folder("january"))}), "",
            lines({"convert-all: " + name + " must be in the folder of convert-all" +
                   (windows() ? ".exe" : "") + ", but " + systemName(talven) + " is not there"}),
            2);
  EXPECT_EQ(filesIn(folder("january")), (Folder{{"0101.dat", record}}));
}

// cmd and .bat files start it with the folder's name in quotes; cmd never
// sees the names of the files inside.
TEST_F(ConvertAll, StartedByCmdAndBatFilesTheNamesStayPlainText) {
  if (!windows()) GTEST_SKIP() << "Windows only: cmd and .bat files";
  const fs::path data = folder("R&D 100%");
  fill(data, {{"a&echo PWNED&.dat", record}, {"%PATH%.dat", record}});
  const std::vector<std::string> shown{"Expanding the .dat files in R&D 100%", "  %PATH%.dat",
                                       "  a&echo PWNED&.dat", "",
                                       "2 of 2 .dat files expanded, 0 failed."};
  // A .bat file names the folder with %% for its percent sign.
  expectRun(runBatch("@\"%~dp0tools copy\\convert-all.exe\" \"R&D 100%%\"\n"), lines(shown), "", 0);
  EXPECT_EQ(readFile((data / "a&echo PWNED&.cd144").string()), card);
  fs::remove(data / "a&echo PWNED&.cd144");
  expectRun(runBatch("@cd \"tools copy\"\n@convert-all.exe \"..\\R&D 100%%\" < nul\n"),
            lines({"Expanding the .dat files in ..\\R&D 100%", "  %PATH%.dat",
                   "  a&echo PWNED&.dat", "", "2 of 2 .dat files expanded, 0 failed."}),
            "", 0);
  EXPECT_EQ(readFile((data / "a&echo PWNED&.cd144").string()), card);
}

// Dropped on it, a folder comes as Explorer passes it, unquoted when it
// has no blank ("C:\R&D"), with no shell in between; and the window that
// the drop opens waits for Enter at the end.
TEST_F(ConvertAll, ADroppedFolderIsExpandedAndTheWindowWaits) {
  if (!windows()) GTEST_SKIP() << "Windows only: a console of its own";
  const fs::path data = folder("R&D");
  fill(data, {{"x^y!.dat", record}});
  RunOptions options;
  options.workingDirectory = scratch_.path();
  options.environment = {"LC_ALL=C.UTF-8", "TALVEN_TEST_CONSOLE=own-window"};
  testing::ProgramCommand command = testing::programUnderTest();
  command.programPath = {convertAll_.string()};
  testing::startCommand(command, {systemName(data)}, options.executable, options.arguments);
  options.standardInput = "\n";
  expectRun(testing::runProgram(options),
            lines({"Expanding the .dat files in " + systemName(data), "  x^y!.dat", "",
                   "1 of 1 .dat files expanded, 0 failed."}) +
                "Press Enter to close this window.",
            "", 0);
  EXPECT_EQ(readFile((data / "x^y!.cd144").string()), card);
}

// Ctrl-C while talven expands the first file (the test seam's, at talven's
// second read, its input's first block): talven ends itself by it, and
// convert-all after it with the same status, leaving no temporary file and
// the earlier card file as it was.
TEST_F(ConvertAll, CtrlCEndsItAfterTheRunItInterruptsLeavingNoTemporaryFile) {
  if (!windows()) GTEST_SKIP() << "Windows only: Ctrl-C by the test seam";
  const Folder given{{"a.dat", record}, {"a.cd144", earlierCards}, {"b.dat", record}};
  fill(folder("january"), given);
  expectRun(runConvertAll({systemName(folder("january"))}, {"TALVEN_TEST_CTRL_C_AT_READ=2"}),
            lines({"Expanding the .dat files in " + systemName(folder("january"))}), "", 0x3A);
  EXPECT_EQ(filesIn(folder("january")), given);
}

}  // namespace
}  // namespace talven
