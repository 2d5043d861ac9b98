// An interrupt (SIGTERM, SIGINT, SIGHUP) from end to end: the built program
// reads a FIFO that the test feeds, so the signal comes while the program
// waits in the middle of its input, after cards have reached the output
// file. The run stops between two records, the output file holds whole
// cards only, and the process ends by the signal itself, so that the shell
// that started it sees the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/background_run.h"
#include "support/card_text.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::BackgroundEnd;
using testing::BackgroundRun;
using testing::escapeBytes;
using testing::FifoWriter;
using testing::readFile;
using testing::RunOptions;
using testing::TempDir;

const std::string goodRecord = "123458001022310027 12 45 8 4";
const std::string goodCard =
    testing::cardLine("1234580010223", "100", "27", "12", " 45", '8', '4') + "\r\n";
const std::string progress = "\r\n   * * * EXPANDING - STATION/YEAR: 12345 80";
constexpr long cardBytes = 81;
constexpr long outputBufferBytes = 1024;

std::string lines(int count) {
  std::string text;
  for (int index = 0; index < count; ++index) text += goodRecord + "\n";
  return text;
}

std::string cards(int count) {
  std::string text;
  for (int index = 0; index < count; ++index) text += goodCard;
  return text;
}

RunOptions expansionOf(const TempDir& directory, const std::string& input) {
  RunOptions options;
  options.arguments = {input, "out.cd144"};
  options.standardInput = "1\n";
  options.workingDirectory = directory.path();
  return options;
}

// The file holds exactly `count` cards: its size first, so that a cut card
// shows as a size that is no multiple of 81.
void expectCards(const std::string& path, int count) {
  const std::string output = readFile(path);
  EXPECT_EQ(output.size(), static_cast<size_t>(count * cardBytes))
      << output.size() % cardBytes << " bytes of a cut card";
  EXPECT_TRUE(output == cards(count)) << "not " << count << " cards";
}

void expectEndedBy(const BackgroundEnd& end, int number) {
  EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == number)
      << "wait status " << end.waitStatus << ", not " << strsignal(number);
}

// Runs the expansion on the FIFO obs.fifo, feeds it `count` lines, and
// sends the signal once the output file holds `bytes` bytes: the program
// then waits for the FIFO's next line.
BackgroundEnd interruptedExpansion(const TempDir& directory, const RunOptions& options, int count,
                                   long bytes, int number) {
  FifoWriter fifo(directory.file("obs.fifo"));
  BackgroundRun run(options);
  if (fifo.open()) {
    fifo.write(lines(count));
    if (testing::waitForFileSize(directory.file("out.cd144"), bytes)) run.signal(number);
  }
  return run.finish();
}

const std::string expansionScreen = testing::bannerAndPrompt() + progress + "\r\n";

// The signal comes after three of the 40 cards' buffers have reached the
// file: each of the 40 records read is in it, whole, and no more.
TEST(Interrupt, StopsBetweenRecordsWithWholeCardsAndEndsByTheSignal) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a FIFO as the input file");
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    const TempDir directory;
    const BackgroundEnd end = interruptedExpansion(directory, expansionOf(directory, "obs.fifo"),
                                                   40, 3 * outputBufferBytes, number);
    expectEndedBy(end, number);
    EXPECT_EQ(escapeBytes(end.standardOutput), escapeBytes(expansionScreen));
    EXPECT_EQ(escapeBytes(end.standardError), "");
    expectCards(directory.file("out.cd144"), 40);
  }
}

// The last buffer's write meets the file size limit after 52 of its 58
// bytes: the failure is reported as at any closing, and the file is cut
// back to its 25 whole cards.
TEST(Interrupt, ALastWriteCutShortIsReportedAndCutBackToWholeCards) {
  TALVEN_SKIP_UNLESS_POSIX("signals, a FIFO and a file size limit");
  const TempDir directory;
  RunOptions options = expansionOf(directory, "obs.fifo");
  options.executable = "/usr/bin/prlimit";
  options.arguments.insert(options.arguments.begin(),
                           {"--fsize=2100", testing::programUnderTest().executable});
  const BackgroundEnd end =
      interruptedExpansion(directory, options, 26, 2 * outputBufferBytes, SIGTERM);
  expectEndedBy(end, SIGTERM);
  EXPECT_EQ(escapeBytes(end.standardOutput), escapeBytes(expansionScreen));
  EXPECT_EQ(escapeBytes(end.standardError),
            "\\r\\nrun-time error F6423: CLOSE(out.cd144)\\r\\n- WRITE FAILED: File too "
            "large\\r\\n");
  expectCards(directory.file("out.cd144"), 25);
}

// Ctrl-C at a terminal goes to the whole job: a shell loop that runs the
// program sees it end by the signal, and stops too.
TEST(Interrupt, ACallingShellLoopStops) {
  TALVEN_SKIP_UNLESS_POSIX("signals and a shell loop");
  const TempDir directory;
  testing::writeFile(directory.file("answer"), "1\n");
  testing::writeFile(directory.file("second.dat"), lines(2));
  FifoWriter fifo(directory.file("first.fifo"));
  RunOptions options;
  options.executable = "/bin/bash";
  options.arguments = {"-c",
                       "for f in first.fifo second.dat; do \"$0\" \"$f\" \"$f.cd144\" < answer; "
                       "echo \"after $f: $?\"; done",
                       testing::programUnderTest().executable};
  options.workingDirectory = directory.path();
  BackgroundRun run(options);
  ASSERT_TRUE(fifo.open());
  fifo.write(lines(20));
  ASSERT_TRUE(testing::waitForFileSize(directory.file("first.fifo.cd144"), outputBufferBytes));
  run.signalGroup(SIGINT);
  const BackgroundEnd end = run.finish();
  expectEndedBy(end, SIGINT);
  expectCards(directory.file("first.fifo.cd144"), 20);
  EXPECT_EQ(end.standardOutput.find("after"), std::string::npos) << end.standardOutput;
  EXPECT_FALSE(testing::fileExists(directory.file("second.dat.cd144")));
}

// Started with SIGHUP ignored (nohup), the program keeps it ignored and
// runs to its normal end.
TEST(Interrupt, ASignalIgnoredFromTheStartStaysIgnored) {
  TALVEN_SKIP_UNLESS_POSIX("signals and nohup");
  const TempDir directory;
  FifoWriter fifo(directory.file("obs.fifo"));
  RunOptions options = expansionOf(directory, "obs.fifo");
  options.executable = "/usr/bin/nohup";
  options.arguments.insert(options.arguments.begin(), testing::programUnderTest().executable);
  BackgroundRun run(options);
  ASSERT_TRUE(fifo.open());
  fifo.write(lines(20));
  ASSERT_TRUE(testing::waitForFileSize(directory.file("out.cd144"), outputBufferBytes));
  run.signal(SIGHUP);
  fifo.write(lines(5));
  fifo.close();
  const BackgroundEnd end = run.finish();
  EXPECT_TRUE(WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == 0)
      << "wait status " << end.waitStatus;
  expectCards(directory.file("out.cd144"), 25);
}

}  // namespace
}  // namespace talven
