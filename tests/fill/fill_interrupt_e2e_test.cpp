// talven-fill interrupted while it reads its input from a FIFO, its OUTPUT
// and log open as temporary files: it gives them up (no temporary is left,
// the earlier OUTPUT stays as it was, no log is made) and ends by the
// signal, as talven and talven-check do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "check/observations.h"
#include "fill/fill_runner.h"
#include "support/background_run.h"

namespace talven {
namespace {

std::vector<std::string> filesOf(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FillInterrupt, EndsByTheSignalLeavingEveryFileAsItWas) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as the input");
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    const testing::TempDir directory;
    testing::writeFile(directory.file("out.dat"), "an earlier OUTPUT\r\n");
    testing::FifoWriter fifo(directory.file("in.fifo"));
    testing::BackgroundRun run(
        testing::fillRunOptions({"in.fifo", "out.dat"}, {}, directory.path()));
    ASSERT_TRUE(fifo.open());
    fifo.write(testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1989, 2, 1)));
    // The outputs' temporaries are open once the input is being read.
    for (int tries = 0; tries < 5000 && filesOf(directory.path()).size() < 4; ++tries) {
      ::usleep(2000);
    }
    EXPECT_EQ(filesOf(directory.path()).size(), 4u);  // the two temporaries beside them
    run.signal(signalNumber);
    const testing::BackgroundEnd end = run.finish();
    EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == signalNumber)
        << "wait status " << end.waitStatus;
    EXPECT_EQ(end.standardOutput, "");
    EXPECT_EQ(end.standardError, "");
    EXPECT_EQ(filesOf(directory.path()), (std::vector<std::string>{"in.fifo", "out.dat"}));
    EXPECT_EQ(testing::readFile(directory.file("out.dat")), "an earlier OUTPUT\r\n");
  }
}

}  // namespace
}  // namespace talven
