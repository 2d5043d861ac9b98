// A companion ended by each signal a user or the system sends to end a
// process, while it waits for the FIFO it reads with its outputs open: no
// temporary file is left and the process ends by that signal. A signal
// ignored when it starts stays ignored; a second signal that comes while
// the run is held at its look at the interrupt removes the temporary file
// from the handler itself. One signal ends a run whose report waits on a
// full pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "check/observations.h"
#include "support/background_run.h"
#include "support/program_runner.h"
#include "support/program_under_test.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The run has opened its findings list once its temporary file is there.
bool waitForTemporaryFile(const std::string& folder) {
  for (int tries = 0; tries < 5000; ++tries) {
    for (const std::string& name : filesIn(folder)) {
      if (name.find(".tmp") != std::string::npos) return true;
    }
    ::usleep(2000);
  }
  ADD_FAILURE() << "no temporary file in " << folder;
  return false;
}

// A signal that dumps core leaves no core file among the run's files.
void noCoreFiles() {
  const struct rlimit none = {0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

const std::string checkProgram = "check/talven-check";

testing::RunOptions heldRun(const testing::TempDir& directory, const std::string& program,
                            const std::vector<std::string>& words) {
  testing::RunOptions options;
  startCommand(testing::companionUnderTest(program), words, options.executable, options.arguments);
  options.workingDirectory = directory.path();
  return options;
}

testing::RunOptions heldCheck(const testing::TempDir& directory) {
  return heldRun(directory, checkProgram, {"--findings", "findings.csv", "held.fifo"});
}

// For a shell that starts it: the tests that need one are POSIX's alone.
std::string checkBinary() { return testing::companionUnderTest(checkProgram).executable; }

void expectEndBySignalLeavingNoTemporaryFile(const std::string& program,
                                             const std::vector<std::string>& words, int number) {
  SCOPED_TRACE(program + ", " + ::strsignal(number));
  const testing::TempDir directory;
  testing::FifoWriter fifo(directory.file("held.fifo"));
  testing::BackgroundRun run(heldRun(directory, program, words));
  ASSERT_TRUE(fifo.open());
  ASSERT_TRUE(waitForTemporaryFile(directory.path()));
  run.signal(number);
  const testing::BackgroundEnd end = run.finish();
  EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == number)
      << "wait status " << end.waitStatus;
  EXPECT_EQ(end.standardError, "");
  EXPECT_EQ(filesIn(directory.path()), std::vector<std::string>{"held.fifo"});
}

TEST(RunSignals, EachEndingSignalLeavesNoTemporaryFileAndEndsTheRunAsItWould) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as an input file");
  noCoreFiles();
  const struct {
    std::string program;
    std::vector<std::string> words;
  } programs[] = {
      {checkProgram, {"--findings", "findings.csv", "held.fifo"}},
      {"fill/talven-fill", {"held.fifo", "out.dat"}},
  };
  for (const auto& program : programs) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                             SIGVTALRM, SIGPROF}) {
      expectEndBySignalLeavingNoTemporaryFile(program.program, program.words, number);
    }
  }
}

TEST(RunSignals, ASecondSignalRemovesTheTemporaryFileFromTheHandler) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as an input file");
  noCoreFiles();
  const struct {
    int first, second;
  } cases[] = {{SIGTERM, SIGQUIT}, {SIGINT, SIGUSR1}, {SIGALRM, SIGHUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(::strsignal(c.first)) + ", then " + ::strsignal(c.second));
    const testing::TempDir directory;
    testing::FifoWriter fifo(directory.file("held.fifo"));
    testing::RunOptions options = heldCheck(directory);
    // Held there, the run never removes its temporary file itself.
    options.environment = {"TALVEN_TEST_HOLD_AT_INTERRUPT=1"};
    testing::BackgroundRun run(options);
    ASSERT_TRUE(fifo.open());
    ASSERT_TRUE(waitForTemporaryFile(directory.path()));
    run.signal(c.first);
    run.signal(c.second);
    const testing::BackgroundEnd end = run.finish();
    ASSERT_TRUE(WIFSIGNALED(end.waitStatus)) << "wait status " << end.waitStatus;
    EXPECT_TRUE(WTERMSIG(end.waitStatus) == c.first || WTERMSIG(end.waitStatus) == c.second)
        << "signal " << WTERMSIG(end.waitStatus);
    EXPECT_EQ(filesIn(directory.path()), std::vector<std::string>{"held.fifo"});
  }
}

TEST(RunSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  TALVEN_SKIP_UNLESS_POSIX("signals, a shell's trap and a FIFO as an input file");
  const testing::TempDir directory;
  const std::string quarter =
      testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1989, 4, 1));
  testing::FifoWriter fifo(directory.file("held.fifo"));
  testing::RunOptions options = heldCheck(directory);
  options.executable = "/bin/sh";
  options.arguments = {"-c", "trap '' USR1 QUIT; exec \"$0\" --findings findings.csv held.fifo",
                       checkBinary()};
  testing::BackgroundRun run(options);
  ASSERT_TRUE(fifo.open());
  ASSERT_TRUE(waitForTemporaryFile(directory.path()));
  run.signal(SIGUSR1);
  run.signal(SIGQUIT);
  fifo.write(quarter);
  fifo.close();
  const testing::BackgroundEnd end = run.finish();
  EXPECT_TRUE(WIFEXITED(end.waitStatus)) << "wait status " << end.waitStatus;
  EXPECT_EQ(filesIn(directory.path()), (std::vector<std::string>{"findings.csv", "held.fifo"}));
}

// Every other hour of a year missing: a report of every gap, far longer
// than a pipe holds.
std::string everyOtherHour() {
  const std::string year =
      testing::hourlyLines(14735, testing::dayOf(1989, 1, 1), testing::dayOf(1990, 1, 1));
  std::string kept;
  bool keep = true;
  for (std::size_t start = 0; start < year.size();) {
    const std::size_t end = year.find('\n', start) + 1;
    if (keep) kept.append(year, start, end - start);
    keep = !keep;
    start = end;
  }
  return kept;
}

TEST(RunSignals, OneSignalEndsARunWhoseReportWaitsOnAFullPipe) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as standard output");
  const testing::TempDir directory;
  testing::writeFile(directory.file("gaps.dat"), everyOtherHour());
  ASSERT_EQ(::mkfifo(directory.file("report.fifo").c_str(), 0600), 0);
  // Opened and never read: the program's writes stop once the pipe is full.
  const int reader = ::open(directory.file("report.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
  testing::RunOptions options = heldCheck(directory);
  options.executable = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" --all --findings findings.csv gaps.dat > report.fifo",
                       checkBinary()};
  testing::BackgroundRun run(options);
  int held = 0;
  for (int tries = 0; tries < 5000 && held < capacity; ++tries) {
    ::ioctl(reader, FIONREAD, &held);
    if (held < capacity) ::usleep(2000);
  }
  ASSERT_EQ(held, capacity) << "the report never filled the pipe";
  run.signal(SIGTERM);
  const testing::BackgroundEnd end = run.finish();
  ::close(reader);
  EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == SIGTERM)
      << "wait status " << end.waitStatus;
  EXPECT_EQ(end.standardError, "");
  EXPECT_EQ(filesIn(directory.path()), (std::vector<std::string>{"gaps.dat", "report.fifo"}));
}

}  // namespace
}  // namespace talven
