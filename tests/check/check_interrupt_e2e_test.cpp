// talven-check interrupted while it reads a FIFO, its second file: the
// report of the first file stays as written, nothing is written of the
// second, the run's files (the first file's chart, the findings list
// written as the files are read) are one set and given up together (no
// file of them, no temporary file), and the process ends by the signal, as
// talven's does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "check/observations.h"
#include "support/background_run.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;

TEST(CheckInterrupt, EndsByTheSignalBetweenTwoLinesWritingNothingMore) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as an input file");
  const testing::TempDir directory;
  const std::string quarter =
      testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1989, 4, 1));
  testing::writeFile(directory.file("first.dat"), quarter);
  testing::RunOptions alone;
  alone.executable = TALVEN_CHECK_BINARY;
  alone.arguments = {"first.dat"};
  alone.workingDirectory = directory.path();
  const std::string firstReport = testing::runProgram(alone).standardOutput;

  testing::FifoWriter fifo(directory.file("second.fifo"));
  testing::RunOptions options = alone;
  options.arguments = {"--chart",      "charts",    "--findings",
                       "findings.csv", "first.dat", "second.fifo"};
  testing::BackgroundRun run(options);
  ASSERT_TRUE(fifo.open());
  fifo.write(quarter.substr(0, 3000));
  for (int tries = 0; tries < 5000 && run.standardOutputSoFar() != firstReport; ++tries) {
    ::usleep(2000);
  }
  run.signal(SIGTERM);
  const testing::BackgroundEnd end = run.finish();
  EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == SIGTERM)
      << "wait status " << end.waitStatus;
  EXPECT_EQ(escapeBytes(end.standardOutput), escapeBytes(firstReport));
  EXPECT_EQ(escapeBytes(end.standardError), "");
  std::vector<std::string> charts;
  for (const auto& entry : std::filesystem::directory_iterator(directory.file("charts"))) {
    charts.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(charts, std::vector<std::string>{});
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"charts", "first.dat", "second.fifo"}));
}

// Stopped between its renames (by the test's pause) and interrupted there,
// the run puts its chart back: the earlier chart, page and findings list
// stand together, and no file of the run is left.
TEST(CheckInterrupt, BetweenTheRenamesTheEarlierFilesArePutBackTogether) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as the pause");
  const testing::TempDir directory;
  testing::writeFile(
      directory.file("obs.dat"),
      testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1989, 2, 1)));
  const std::vector<std::string> earlier{"an earlier chart\n", "an earlier page\n",
                                         "an earlier list\n"};
  const std::vector<std::string> names{"obs.svg", "obs.html", "f.csv"};
  for (std::size_t index = 0; index < names.size(); ++index) {
    testing::writeFile(directory.file(names[index]), earlier[index]);
  }
  testing::FifoWriter pause(directory.file("pause.fifo"));
  testing::RunOptions options;
  options.executable = TALVEN_CHECK_BINARY;
  options.arguments = {"--chart",    "obs.svg", "--html", "obs.html",
                       "--findings", "f.csv",   "obs.dat"};
  options.workingDirectory = directory.path();
  options.environment.push_back("TALVEN_TEST_RENAME_PAUSE=" + directory.file("pause.fifo"));
  testing::BackgroundRun run(options);
  ASSERT_TRUE(pause.open());
  EXPECT_NE(testing::readFile(directory.file("obs.svg")), earlier[0]);
  run.signal(SIGTERM);
  const testing::BackgroundEnd end = run.finish();
  EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == SIGTERM);
  EXPECT_EQ(end.standardError, "");
  for (std::size_t index = 0; index < names.size(); ++index) {
    EXPECT_EQ(testing::readFile(directory.file(names[index])), earlier[index]) << names[index];
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    ++files;
  }
  EXPECT_EQ(files, 5u);  // obs.dat, the pause and the earlier three
}

}  // namespace
}  // namespace talven
