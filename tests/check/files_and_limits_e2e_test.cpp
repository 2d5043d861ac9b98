// The files talven-check writes and the limits it meets, as its users meet
// them: a chart named as a file the run reads or the screen goes to is
// refused before anything is read or written, a chart is written whole or
// not at all, and a file too large for the memory left is a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using testing::dayOf;
using testing::escapeBytes;
using testing::hourlyLines;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

RunOptions checkIn(const TempDir& dir, const std::vector<std::string>& arguments) {
  return testing::checkRunOptions(arguments, {}, dir.path());
}

RunResult runCheckIn(const TempDir& dir, const std::vector<std::string>& arguments) {
  return testing::runCheck(arguments, {}, dir.path());
}

// The same run through the shell with a `ulimit` first, as a user limits a run.
RunResult runLimited(const TempDir& dir, const std::string& limit,
                     const std::vector<std::string>& arguments) {
  RunOptions options =
      checkIn(dir, {"-c", "ulimit " + limit + " && exec \"$0\" \"$@\"", TALVEN_CHECK_BINARY});
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.executable = "/bin/sh";
  return testing::runProgram(options);
}

// Every file below the folder with its size and a checksum of its bytes,
// short enough to show when two differ; links by what they name.
std::map<std::string, std::string> folderContents(const TempDir& dir) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
    const std::string name = entry.path().lexically_relative(dir.path()).string();
    if (entry.is_symlink()) {
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      const std::string bytes = readFile(entry.path().string());
      contents[name] = std::to_string(bytes.size()) + " bytes, checksum " +
                       std::to_string(std::hash<std::string>{}(bytes));
    } else {
      contents[name] = "folder";
    }
  }
  return contents;
}

const std::string quarter = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1));

struct RefusedChart {
  std::string what;
  std::vector<std::string> arguments;
  std::string message;           // standard error
  bool reportIntoChart = false;  // standard output goes to the file r.txt
};

// Each run is refused with its message before anything is read: no report,
// no chart, every file as it was, the refused one included.
TEST(ChartFiles, AChartThatIsAFileOfTheRunIsRefusedBeforeAnythingIsWritten) {
  const std::vector<RefusedChart> cases{
      {"the input by its name", {"--chart", "obs.dat", "obs.dat"}, "obs.dat: is an input file"},
      {"the input by a ../ path",
       {"--chart", "../FOLDER/obs.dat", "obs.dat"},
       "../FOLDER/obs.dat: is an input file"},
      {"the input by a symbolic link",
       {"--chart", "soft.svg", "obs.dat"},
       "soft.svg: is an input file"},
      {"the input by a hard link",
       {"--chart", "hard.svg", "obs.dat"},
       "hard.svg: is an input file"},
      {"a later input in folder mode",
       {"--chart", "d", "d/x.svg", "x.dat"},
       "d/x.svg: is an input file"},
      {"a later input, the folder the current one",
       {"--chart", ".", "b.dat", "b.svg"},
       "./b.svg: is an input file"},
      {"standard input's file in folder mode",
       {"--chart", ".", "stdin.dat", "-"},
       "./stdin.svg: is standard input's file"},
      {"standard output's file",
       {"--chart", "r.txt", "obs.dat"},
       "r.txt: is standard output's file",
       true},
      {"a later input not made yet",
       {"--chart", ".", "obs.dat", "new.svg"},
       "./new.svg: is an input file"},
      {"the findings list, the input",
       {"--findings", "obs.dat", "obs.dat"},
       "obs.dat: is an input file"},
      {"the page, by a hard link to the input",
       {"--html", "hard.svg", "obs.dat"},
       "hard.svg: is an input file"},
      {"the findings list and the chart, both new",
       {"--findings", "new.csv", "--chart", "./new.csv", "obs.dat"},
       "./new.csv: is another output file"},
      {"the charts' folder to be made, the findings list",
       {"--chart", "made/", "--findings", "made", "obs.dat", "b.dat"},
       "made: is a folder the run makes for its files and one of its files too"},
      {"the pages' folder to be made, a chart",
       {"--chart", "made", "--html", "made/obs.svg", "obs.dat", "b.dat"},
       "made/obs.svg: is a folder the run makes for its files and one of its files too"},
  };
  for (const RefusedChart& refused : cases) {
    SCOPED_TRACE(refused.what);
    const TempDir dir;
    writeFile(dir.file("obs.dat"), quarter);
    writeFile(dir.file("b.dat"), quarter);
    writeFile(dir.file("b.svg"), quarter);
    writeFile(dir.file("x.dat"), quarter);
    writeFile(dir.file("stdin.dat"), quarter);
    writeFile(dir.file("stdin.svg"), quarter);
    writeFile(dir.file("r.txt"), "");  // empty, as the shell's > leaves it
    fs::create_directory(dir.file("d"));
    writeFile(dir.file("d/x.svg"), quarter);
    fs::create_hard_link(dir.file("obs.dat"), dir.file("hard.svg"));
    fs::create_symlink("obs.dat", dir.file("soft.svg"));
    // A name that reaches the input through the folder's own name.
    const std::string folder = fs::path(dir.path()).filename().string();
    std::vector<std::string> arguments = refused.arguments;
    std::string message = refused.message;
    if (arguments[1].starts_with("../FOLDER/")) {
      arguments[1].replace(3, 6, folder);
      message.replace(3, 6, folder);
    }
    const auto before = folderContents(dir);
    RunOptions options = checkIn(dir, arguments);
    if (refused.reportIntoChart) options.standardOutputFile = dir.file("r.txt");
    options.standardInputFile = dir.file("stdin.svg");
    const RunResult run = testing::runProgram(options);
    testing::expectRun(run, "", "talven-check: " + message + "\n", 2);
    EXPECT_EQ(folderContents(dir), before);
  }
}

// Inputs of one base name in several folders have charts of their own,
// numbered, however many there are.
TEST(ChartFiles, ChartsOfInputsSharingABaseNameAreKeptApart) {
  const TempDir dir;
  std::vector<std::string> arguments{"--csv", "--chart", "charts"};
  for (const std::string folder : {"a", "b", "c"}) {
    fs::create_directory(dir.file(folder));
    writeFile(dir.file(folder + "/obs.dat"),
              hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2 + (folder[0] - 'a'))));
    arguments.push_back(folder + "/obs.dat");
  }
  writeFile(dir.file("obs-2.dat"), quarter);
  arguments.push_back("obs-2.dat");
  const RunResult run = runCheckIn(dir, arguments);
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardError);
  EXPECT_EQ(run.standardError, "");
  // Each chart names the file it shows.
  const std::vector<std::pair<std::string, std::string>> charts{{"obs.svg", "a/obs.dat"},
                                                                {"obs-2.svg", "b/obs.dat"},
                                                                {"obs-3.svg", "c/obs.dat"},
                                                                {"obs-2-2.svg", ", obs-2.dat"}};
  for (const auto& [name, input] : charts) {
    SCOPED_TRACE(name);
    EXPECT_NE(readFile(dir.file("charts/" + name)).find(input), std::string::npos);
  }
  EXPECT_EQ(folderContents(dir).size(), 3 + 3 + 1 + 1 + 4u);
}

// The null device and a pipe take the chart as it comes: nothing to
// replace, nothing to cut off.
TEST(ChartFiles, AChartIntoTheNullDeviceOrAPipeSucceeds) {
  const TempDir dir;
  writeFile(dir.file("obs.dat"), quarter);
  const RunResult file = runCheckIn(dir, {"--chart", "obs.svg", "obs.dat"});
  testing::expectRun(runCheckIn(dir, {"--chart", "/dev/null", "obs.dat"}), file.standardOutput, "",
                     0);
  testing::expectRun(runCheckIn(dir, {"--chart", "/dev/stdout", "obs.dat"}),
                     file.standardOutput + readFile(dir.file("obs.svg")), "", 0);
}

// The file size limit stops the new chart's write, the new findings
// list's or the new page's: every file of the earlier run stays whole, a
// chart that did fit given up with the page that did not, and no temporary
// file is left beside them.
TEST(ChartFiles, AWriteCutShortLeavesTheEarlierFilesAndNoTemporaryFile) {
  const TempDir dir;
  writeFile(dir.file("obs.dat"), quarter);
  // Five years, every hour without its wind direction: a large chart, and
  // a findings row an hour.
  writeFile(dir.file("five.dat"), hourlyLines(14735, dayOf(1986, 1, 1), dayOf(1991, 1, 1),
                                              [](int) { return "100   12 45 8 4"; }));
  // Blocks of 512 or 1,024 bytes, as the shell counts them: either way
  // less than the quarter's chart or page, and more than its findings
  // list, which holds no finding.
  const std::string limit = "-f 40";
  ASSERT_EQ(runCheckIn(
                dir, {"--chart", "obs.svg", "--html", "obs.html", "--findings", "f.csv", "obs.dat"})
                .exitStatus,
            0);
  ASSERT_GT(readFile(dir.file("obs.svg")).size(), 41'000u);
  ASSERT_GT(readFile(dir.file("obs.html")).size(), 41'000u);
  ASSERT_LT(readFile(dir.file("f.csv")).size(), 20'000u);
  for (const std::string name : {"obs.svg", "obs.html", "f.csv"}) {
    writeFile(dir.file(name), "the earlier run's " + name + "\n");
  }
  const auto before = folderContents(dir);
  const struct {
    std::vector<std::string> arguments;
    std::string cut;
  } cases[] = {
      {{"--chart", "obs.svg", "five.dat"}, "obs.svg"},
      {{"--findings", "f.csv", "five.dat"}, "f.csv"},
      {{"--chart", "obs.svg", "--findings", "f.csv", "obs.dat"}, "obs.svg"},
      {{"--html", "obs.html", "--findings", "f.csv", "obs.dat"}, "obs.html"},
  };
  for (const auto& run : cases) {
    SCOPED_TRACE(run.cut);
    const RunResult cut = runLimited(dir, limit, run.arguments);
    EXPECT_EQ(cut.exitStatus, 2);
    EXPECT_EQ(cut.standardError, "talven-check: " + run.cut + ": File too large\n");
    EXPECT_EQ(folderContents(dir), before);
  }
}

// A folder where the user may not make a file, and a chart there that the
// user may write: no new chart could take its place whole, so the run is
// refused before the input is read, and the earlier chart is left as it is.
TEST(ChartFiles, AChartInAFolderClosedToNewFilesIsRefusedBeforeAnythingIsRead) {
  const TempDir dir;
  writeFile(dir.file("obs.dat"), quarter);
  writeFile(dir.file("obs.svg"), "an earlier and longer chart than this one, surely not\n");
  fs::permissions(
      dir.file("obs.svg"),
      fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  RunOptions options = checkIn(dir, {"--chart", "obs.svg", "obs.dat"});
  if (!testing::runAsUnprivilegedUser(options)) GTEST_SKIP() << "cannot run as an ordinary user";
  if (::geteuid() != 0 && ::access(dir.path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "the folder cannot be closed to new files";
  }
  const auto before = folderContents(dir);
  testing::expectRun(testing::runProgram(options), "",
                     "talven-check: obs.svg: no file can be made beside it to take its place: "
                     "Permission denied\n",
                     2);
  EXPECT_EQ(folderContents(dir), before);
}

// A chart replaced keeps the permissions the earlier one had, and a link
// to it stays a link, to the new chart.
TEST(ChartFiles, AReplacedChartKeepsItsPermissionsAndItsLink) {
  const TempDir dir;
  writeFile(dir.file("obs.dat"), quarter);
  writeFile(dir.file("charts.svg"), "earlier\n");
  fs::permissions(dir.file("charts.svg"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("charts.svg", dir.file("latest.svg"));
  ASSERT_EQ(runCheckIn(dir, {"--chart", "latest.svg", "obs.dat"}).exitStatus, 0);
  EXPECT_TRUE(fs::is_symlink(dir.file("latest.svg")));
  EXPECT_NE(readFile(dir.file("charts.svg")).find("Station 14735"), std::string::npos);
  EXPECT_EQ(fs::status(dir.file("charts.svg")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folderContents(dir).size(), 3u);
}

// A file whose records span the whole century has a chart of a hundred
// years, far more than the memory the shell leaves. The file that does not
// fit is said to, no chart of it is left, and the next one is checked and
// charted as if alone.
TEST(CheckLimits, AFileThatRunsOutOfMemoryIsAMessageAndTheNextIsChecked) {
  if (TALVEN_SANITIZED) GTEST_SKIP() << "the sanitizers reserve more memory than the limit";
  const TempDir dir;
  writeFile(dir.file("century.dat"), testing::observationLine(14735, 50, 1, 1, 0) + "\n" +
                                         testing::observationLine(14735, 49, 12, 31, 23) + "\n");
  writeFile(dir.file("good.dat"), quarter);
  const RunResult unlimited = runCheckIn(dir, {"century.dat", "good.dat"});
  const RunResult run =
      runLimited(dir, "-v 12000", {"--chart", "charts", "century.dat", "good.dat"});
  testing::expectRun(run, unlimited.standardOutput, "talven-check: century.dat: out of memory\n",
                     2);
  const TempDir alone;
  writeFile(alone.file("good.dat"), quarter);
  ASSERT_EQ(runCheckIn(alone, {"--chart", "good.svg", "good.dat"}).exitStatus, 0);
  EXPECT_EQ(readFile(dir.file("charts/good.svg")), readFile(alone.file("good.svg")));
  EXPECT_EQ(folderContents(dir).size(), 4u);
}

}  // namespace
}  // namespace talven
