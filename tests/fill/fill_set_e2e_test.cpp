// talven-fill's OUTPUT and log are one set: a run stopped between their
// renames (by the test's pause, named in TALVEN_TEST_RENAME_PAUSE) shows
// that a second run on the same files waits for the first and says so, and
// that an interrupt or a failed rename there puts the earlier set back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>

#include "check/observations.h"
#include "fill/fill_runner.h"
#include "support/background_run.h"

namespace talven {
namespace {

using testing::folderBytes;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const std::string january =
    testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1989, 1, 3));
const std::string february =
    testing::hourlyLines(14735, testing::dayOf(1989, 2, 1), testing::dayOf(1989, 2, 4));

// The folder of a run on the earlier set: both inputs, OUTPUT and its log.
void prepareSet(const TempDir& dir) {
  writeFile(dir.file("january.dat"), january);
  writeFile(dir.file("february.dat"), february);
  writeFile(dir.file("out.dat"), "an earlier OUTPUT\r\n");
  writeFile(dir.file("out.dat.log.csv"), "an earlier log\r\n");
}

// A run stopped after its log has taken its place, before OUTPUT has.
testing::RunOptions pausedRun(const TempDir& dir, const std::string& input) {
  testing::RunOptions options = testing::fillRunOptions({input, "out.dat"}, {}, dir.path());
  options.environment.push_back("TALVEN_TEST_RENAME_PAUSE=" + dir.file("pause.fifo"));
  return options;
}

// The folder's files once the runs have ended, the pause's FIFO gone.
std::map<std::string, std::string> setOf(const TempDir& dir) {
  std::filesystem::remove(dir.file("pause.fifo"));
  return folderBytes(dir.path());
}

// The files a run alone writes from `input`.
std::map<std::string, std::string> filesOfAlone(const std::string& input) {
  const TempDir dir;
  prepareSet(dir);
  EXPECT_EQ(testing::runFill({input, "out.dat"}, {}, dir.path()).exitStatus, 1);
  return folderBytes(dir.path());
}

TEST(FillSet, ASecondRunOnTheSameFilesWaitsAndEndsWithItsWholeSet) {
  TALVEN_SKIP_UNLESS_POSIX("a FIFO stops the run");
  const TempDir dir;
  prepareSet(dir);
  testing::FifoWriter pause(dir.file("pause.fifo"));
  testing::BackgroundRun first(pausedRun(dir, "january.dat"));
  ASSERT_TRUE(pause.open());
  EXPECT_EQ(readFile(dir.file("out.dat")), "an earlier OUTPUT\r\n");
  testing::BackgroundRun second(
      testing::fillRunOptions({"february.dat", "out.dat"}, {}, dir.path()));
  const std::string waiting = "talven-fill: .: waiting for another run that writes files here\n";
  ASSERT_TRUE(second.waitForStandardError(waiting));
  pause.close();
  const testing::BackgroundEnd firstEnd = first.finish();
  EXPECT_TRUE(WIFEXITED(firstEnd.waitStatus) && WEXITSTATUS(firstEnd.waitStatus) == 1);
  EXPECT_EQ(firstEnd.standardError, "");
  const testing::BackgroundEnd secondEnd = second.finish();
  EXPECT_TRUE(WIFEXITED(secondEnd.waitStatus) && WEXITSTATUS(secondEnd.waitStatus) == 1);
  EXPECT_EQ(secondEnd.standardError, waiting);
  EXPECT_EQ(setOf(dir), filesOfAlone("february.dat"));
}

TEST(FillSet, AnInterruptOrAFailedRenameBetweenTheRenamesPutsTheEarlierSetBack) {
  TALVEN_SKIP_UNLESS_POSIX("a FIFO stops the run");
  {
    SCOPED_TRACE("an interrupt");
    const TempDir dir;
    prepareSet(dir);
    const auto before = folderBytes(dir.path());
    testing::FifoWriter pause(dir.file("pause.fifo"));
    testing::BackgroundRun run(pausedRun(dir, "january.dat"));
    ASSERT_TRUE(pause.open());
    EXPECT_NE(readFile(dir.file("out.dat.log.csv")), "an earlier log\r\n");
    run.signal(SIGTERM);
    const testing::BackgroundEnd end = run.finish();
    EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == SIGTERM);
    EXPECT_EQ(end.standardError, "");
    EXPECT_EQ(setOf(dir), before);
  }
  {
    SCOPED_TRACE("OUTPUT's place taken by a folder");
    const TempDir dir;
    prepareSet(dir);
    testing::FifoWriter pause(dir.file("pause.fifo"));
    testing::BackgroundRun run(pausedRun(dir, "january.dat"));
    ASSERT_TRUE(pause.open());
    std::filesystem::remove(dir.file("out.dat"));
    std::filesystem::create_directory(dir.file("out.dat"));
    pause.close();
    const testing::BackgroundEnd end = run.finish();
    EXPECT_TRUE(WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == 2);
    EXPECT_EQ(end.standardError, "talven-fill: out.dat: Is a directory\n");
    EXPECT_EQ(setOf(dir),
              (std::map<std::string, std::string>{{"january.dat", january},
                                                  {"february.dat", february},
                                                  {"out.dat", "a folder"},
                                                  {"out.dat.log.csv", "an earlier log\r\n"}}));
  }
}

}  // namespace
}  // namespace talven
