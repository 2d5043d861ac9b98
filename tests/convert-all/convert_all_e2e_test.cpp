// convert-all as its users run it: copies of it and of talven in a folder
// of their own, away from the build, over folders of observation files
// with every character a name can hold. Each case compares the whole
// screen, the messages, the exit status and every file of every folder.
// The cases run against the Windows build too, under Wine, where they are
// started directly, as Explorer starts a program a folder is dropped on,
// and through cmd and .bat files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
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

  RunOptions convertAllOptions(std::vector<std::string> words,
                               std::vector<std::string> environment = {}) {
    testing::ProgramCommand command = testing::programUnderTest();
    RunOptions options;
    options.workingDirectory = scratch_.path();
    options.environment = std::move(environment);
    options.environment.push_back("LC_ALL=C.UTF-8");
    if (command.programPath.empty()) command.executable = convertAll_.string();
    else command.programPath = {convertAll_.string()};
    testing::startCommand(command, std::move(words), options.executable, options.arguments);
    return options;
  }

  RunResult runConvertAll(std::vector<std::string> words,
                          std::vector<std::string> environment = {}) {
    return testing::runProgram(convertAllOptions(std::move(words), std::move(environment)));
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
                   "  a&echo PWNED&.dat", "  bad.dat FAILED",
                   "  ctrl-z.dat: no observations: an empty card file",
                   "  empty.dat: no observations: an empty card file", "  site 100%.dat",
                   "  Smith & Jones.dat", "  x^y!.dat", "", "These files failed:",
                   "  " + systemName(data / "bad.dat"), "7 of 8 .dat files expanded, 1 failed."}),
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

// Both programs in a folder whose path is longer than the 260 characters
// of Windows' old limit, which no program may be started from but by the
// short name the disk keeps for it.
TEST_F(ConvertAll, RunsFromAFolderOfALongPath) {
  fs::path deep = folder("tools");
  while (systemName(deep).size() <= 300) deep /= "a-folder-with-a-long-name";
  fs::create_directories(deep);
  for (const auto& entry : fs::directory_iterator(tools_)) {
    fs::copy_file(entry.path(), deep / entry.path().filename());
  }
  convertAll_ = deep / convertAll_.filename();
  fill(folder("january"), {{"0101.dat", record}});
  expectRun(runConvertAll({systemName(folder("january"))}),
            lines({"Expanding the .dat files in " + systemName(folder("january")), "  0101.dat", "",
                   "1 of 1 .dat files expanded, 0 failed."}),
            "", 0);
  EXPECT_EQ(readFile(folder("january/0101.cd144").string()), card);
}

// A NAME.dat of the longest name a folder takes but two bytes has a
// NAME.cd144 of the longest name, and a temporary file all the same.
TEST_F(ConvertAll, ExpandsAFileOfTheLongestNameThatHasACardFile) {
  // 249 bytes, whose temporary file's name is cut inside an "é".
  std::string name(231, 'a');
  for (int count = 0; count < 9; ++count) name += "\xC3\xA9";
  fill(folder("long"), {{name + ".dat", record}});
  expectRun(runConvertAll({systemName(folder("long"))}),
            lines({"Expanding the .dat files in " + systemName(folder("long")),
                   "  " + name + ".dat", "", "1 of 1 .dat files expanded, 0 failed."}),
            "", 0);
  EXPECT_EQ(filesIn(folder("long")), (Folder{{name + ".dat", record}, {name + ".cd144", card}}));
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
            escapeBytes(lines({"convert-all: no .dat file in " + systemName(tools_) +
                               " (subfolders are not searched)"})));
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
  // A quoted folder with a backslash at its end reaches it as R&D 100%".
  fs::remove(data / "a&echo PWNED&.cd144");
  expectRun(runBatch("@\"%~dp0tools copy\\convert-all.exe\" \"R&D 100%%\\\"\n"), lines(shown), "",
            0);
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
// convert-all after it with the same status, once it has shown what it
// finished, leaving no temporary file and the earlier card file as it was.
TEST_F(ConvertAll, CtrlCEndsItAfterTheRunItInterruptsLeavingNoTemporaryFile) {
  if (!windows()) GTEST_SKIP() << "Windows only: Ctrl-C by the test seam";
  const Folder given{{"a.dat", record}, {"a.cd144", earlierCards}, {"b.dat", record}};
  fill(folder("january"), given);
  expectRun(runConvertAll({systemName(folder("january"))}, {"TALVEN_TEST_CTRL_C_AT_READ=2"}),
            lines({"Expanding the .dat files in " + systemName(folder("january")), "",
                   "Interrupted: 0 of 2 .dat files expanded, 0 failed, 2 not finished."}),
            "", 0x3A);
  EXPECT_EQ(filesIn(folder("january")), given);
}

// Every card file is planned before the first run: one that is its own
// input under another name, or another file's card file, is refused; the
// same input named again is converted once; what is no regular file (a
// FIFO would keep talven waiting) is passed over; every name is shown
// with its control bytes escaped, so that none can forge a line or paint
// the terminal.
TEST_F(ConvertAll, PlansEveryCardFileAndShowsEveryNameEscaped) {
  const fs::path data = folder("data");
  const std::string shownData = systemName(data);
  const auto shownIn = [&](const std::string& name) { return systemName(data / name); };
  const std::string forged = "b\n1 of 1 .dat files expanded, 0 failed.\n.dat";
  const struct {
    std::string what;
    bool posixOnly;                                // links, letter case, FIFOs, control bytes
    std::function<void(const fs::path&)> prepare;  // makes the folder's files
    std::vector<std::string> extraWords;           // after the folder
    std::vector<std::string> list;                 // the lines after the heading
    std::string errors;
    int status;
    Folder after;  // the folder's regular files, links followed
  } cases[] = {
      {"a card file that is a symbolic link to its input",
       true,
       [](const fs::path& d) {
         fill(d, {{"b.dat", record}});
         fs::create_symlink("b.dat", d / "b.cd144");
       },
       {},
       {"  b.dat FAILED: " + shownIn("b.cd144") + " is an input file", "",
        "These files failed:", "  " + shownIn("b.dat"), "0 of 1 .dat files expanded, 1 failed."},
       "",
       1,
       {{"b.dat", record}, {"b.cd144", record}}},
      {"a card file that is a hard link to its input",
       false,
       [](const fs::path& d) {
         fill(d, {{"b.dat", record}});
         fs::create_hard_link(d / "b.dat", d / "b.cd144");
       },
       {},
       {"  b.dat FAILED: " + shownIn("b.cd144") + " is an input file", "",
        "These files failed:", "  " + shownIn("b.dat"), "0 of 1 .dat files expanded, 1 failed."},
       "",
       1,
       {{"b.dat", record}, {"b.cd144", record}}},
      {"two inputs, one card file, where letter case tells names apart",
       true,
       [](const fs::path& d) {
         fill(d, {{"a.dat", record}, {"a.DAT", badRecord}});
       },
       {},
       {"  a.DAT FAILED", "  a.dat FAILED: " + shownIn("a.cd144") + " is another output file", "",
        "These files failed:", "  " + shownIn("a.DAT"), "  " + shownIn("a.dat"),
        "0 of 2 .dat files expanded, 2 failed."},
       badReport,
       1,
       {{"a.dat", record}, {"a.DAT", badRecord}}},
      {"a FIFO beside a file",
       true,
       [](const fs::path& d) {
         fill(d, {{"y.dat", record}});
         ASSERT_EQ(::mkfifo((d / "x.dat").c_str(), 0644), 0);
       },
       {},
       {"  x.dat skipped: not a regular file", "  y.dat", "",
        "1 of 1 .dat files expanded, 0 failed."},
       "",
       0,
       {{"y.dat", record}, {"y.cd144", card}}},
      {"one file named three times",
       false,
       [](const fs::path& d) {
         fill(d, {{"y.dat", record}});
       },
       {shownIn("y.dat"), systemName(data / ".." / "data" / "y.dat")},
       {"  y.dat", "", "1 of 1 .dat files expanded, 0 failed."},
       "",
       0,
       {{"y.dat", record}, {"y.cd144", card}}},
      {"control bytes in names",
       true,
       [&](const fs::path& d) {
         fill(d, {{"n\nl\x1b[31m.dat", record}, {forged, badRecord}});
       },
       {},
       {"  b\\x0A1 of 1 .dat files expanded, 0 failed.\\x0A.dat FAILED", "  n\\x0Al\\x1B[31m.dat",
        "", "These files failed:",
        "  " + shownData + "/b\\x0A1 of 1 .dat files expanded, 0 failed.\\x0A.dat",
        "1 of 2 .dat files expanded, 1 failed."},
       badReport,
       1,
       {{"n\nl\x1b[31m.dat", record}, {"n\nl\x1b[31m.cd144", card}, {forged, badRecord}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.posixOnly && testing::skipPosixOnlyCase(c.what, "links, letter case, FIFOs, names")) {
      continue;
    }
    fs::remove_all(data);
    c.prepare(data);
    std::vector<std::string> words{shownData};
    words.insert(words.end(), c.extraWords.begin(), c.extraWords.end());
    std::vector<std::string> list{"Expanding the .dat files in " + shownData};
    list.insert(list.end(), c.list.begin(), c.list.end());
    expectRun(runConvertAll(words), lines(list), c.errors, c.status);
    EXPECT_EQ(filesIn(data), c.after);
  }
}

// A card file that talven would refuse to open for writing (F6414) is
// refused, not replaced by the rename that the folder allows.
TEST_F(ConvertAll, RefusesAReadOnlyCardFileAsTalvenDoes) {
  TALVEN_SKIP_UNLESS_POSIX("permission bits, as an ordinary user");
  const fs::path data = folder("data");
  fill(data, {{"a.dat", record}, {"a.cd144", earlierCards}, {"b.dat", record}});
  fs::permissions(data / "a.cd144",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(data, fs::perms::all);
  fs::permissions(tools_, fs::perms::all);
  RunOptions options = convertAllOptions({systemName(data)});
  if (!testing::runAsUnprivilegedUser(options)) GTEST_SKIP() << "cannot run as an ordinary user";
  expectRun(testing::runProgram(options),
            lines({"Expanding the .dat files in " + systemName(data),
                   "  a.dat FAILED: " + systemName(data / "a.cd144") + ": F6414 - ACCESS DENIED",
                   "  b.dat", "", "These files failed:", "  " + systemName(data / "a.dat"),
                   "1 of 2 .dat files expanded, 1 failed."}),
            "", 1);
  EXPECT_EQ(
      filesIn(data),
      (Folder{{"a.dat", record}, {"a.cd144", earlierCards}, {"b.dat", record}, {"b.cd144", card}}));
}

// The file standard output goes to is never read as an input: named, it
// is refused; found in a folder, it is passed over with a note.
TEST_F(ConvertAll, StandardOutputsFileIsNoInput) {
  const fs::path data = folder("data");
  const struct {
    std::string what;
    bool named;
    std::string line;
    std::string summary;
    int status;
  } cases[] = {
      {"found in the folder", false, "  list.dat skipped: it is standard output's file",
       "1 of 1 .dat files expanded, 0 failed.", 0},
      {"named", true,
       "  " + systemName(data / "list.dat") + " FAILED: it is standard output's file",
       "1 of 2 .dat files expanded, 1 failed.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fill(data, {{"y.dat", record}});
    std::vector<std::string> words{systemName(data)};
    if (c.named) words = {systemName(data / "list.dat"), systemName(data / "y.dat")};
    RunOptions options = convertAllOptions(words);
    options.standardOutputFile = (data / "list.dat").string();
    expectRun(testing::runProgram(options), "", "", c.status);
    std::vector<std::string> list{c.line, "  y.dat", ""};
    if (c.named) {
      list = {c.line, "  " + systemName(data / "y.dat"), "",
              "These files failed:", "  " + systemName(data / "list.dat")};
    } else {
      list.insert(list.begin(), "Expanding the .dat files in " + systemName(data));
    }
    list.push_back(c.summary);
    EXPECT_EQ(escapeBytes(readFile((data / "list.dat").string())), escapeBytes(lines(list)));
    EXPECT_EQ(readFile((data / "y.cd144").string()), card);
    EXPECT_FALSE(fs::exists(data / "list.cd144"));
  }
}

// Help, version or a list that cannot be written is status 2: the cards
// are written all the same, and the message says that the list is lost.
TEST_F(ConvertAll, AnAnswerOrAListThatCannotBeWrittenIsStatusTwo) {
  TALVEN_SKIP_UNLESS_POSIX("/dev/full and a closed descriptor");
  const fs::path data = folder("data");
  const struct {
    std::string word;
    bool closed;  // standard output closed, else /dev/full
    std::string errors;
  } cases[] = {
      {"--help", false, ""},
      {"--version", false, ""},
      {"--help", true, ""},
      {"--version", true, ""},
      {"data", false, "convert-all: the list cannot be written: No space left on device\n"},
      {"data", true, "convert-all: the list cannot be written: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word + (c.closed ? " to a closed standard output" : " to /dev/full"));
    fs::remove_all(data);
    fill(data, {{"y.dat", record}});
    RunOptions options = convertAllOptions({c.word == "data" ? systemName(data) : c.word});
    if (c.closed) options.closeStandardOutput = true;
    else options.standardOutputFile = "/dev/full";
    expectRun(testing::runProgram(options), "", c.errors, 2);
    if (c.word == "data") {
      EXPECT_EQ(readFile((data / "y.cd144").string()), card);
    }
  }
}

// cmd leaves wildcards to the program, which takes them as talven-check
// does; a quoted folder with a backslash at its end comes with a quote
// there instead ("C:\\obs\\" is C:\\obs").
TEST_F(ConvertAll, TakesWildcardsAndAQuotedFolderAsCmdHandsThemOver) {
  if (!windows()) GTEST_SKIP() << "Windows only: cmd leaves wildcards to the program";
  const fs::path data = folder("data");
  fill(data,
       {{"feb01.dat", record}, {"feb02.DAT", record}, {"mar01.dat", record}, {"notes.txt", "x"}});
  fill(data / "sub", {{"feb03.dat", record}});
  const std::string in = systemName(data) + "\\";
  const struct {
    std::vector<std::string> words;
    std::string output;
    std::string errors;
    int status;
    std::vector<std::string> cards;  // the card files made
  } cases[] = {
      {{in + "feb*.dat"},
       lines({"  " + in + "feb01.dat", "  " + in + "feb02.DAT", "",
              "2 of 2 .dat files expanded, 0 failed."}),
       "",
       0,
       {"feb01.cd144", "feb02.cd144"}},
      {{in + "*", in + "mar01.dat"},
       lines({"  " + in + "feb01.dat", "  " + in + "feb02.DAT", "  " + in + "mar01.dat", "",
              "3 of 3 .dat files expanded, 0 failed."}),
       "",
       0,
       {"feb01.cd144", "feb02.cd144", "mar01.cd144"}},
      {{systemName(data) + "\""},
       lines({"Expanding the .dat files in " + systemName(data), "  feb01.dat", "  feb02.DAT",
              "  mar01.dat", "", "3 of 3 .dat files expanded, 0 failed."}),
       "",
       0,
       {"feb01.cd144", "feb02.cd144", "mar01.cd144"}},
      {{in + "apr*.dat"},
       "",
       lines({"convert-all: " + in + "apr*.dat: no file matches it"}),
       2,
       {}},
      {{in + "*.txt"}, "", lines({"convert-all: " + in + "*.txt: it matches no .dat file"}), 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front());
    for (const char* name : {"feb01.cd144", "feb02.cd144", "mar01.cd144"}) fs::remove(data / name);
    expectRun(runConvertAll(c.words), c.output, c.errors, c.status);
    for (const std::string& name : c.cards) EXPECT_EQ(readFile((data / name).string()), card);
    EXPECT_EQ(filesIn(data).size(), 4 + c.cards.size());
    EXPECT_EQ(filesIn(data / "sub").size(), 1u);
  }
}

}  // namespace
}  // namespace talven
