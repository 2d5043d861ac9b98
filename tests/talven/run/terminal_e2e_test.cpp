// The dialogue at a real terminal, where keyboard and screen share one
// console: the answer is typed on the line below the prompt, and the
// next record starts on the line after the answer.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/terminal_session.h"

namespace talven {
namespace {

using testing::bannerAndPrompt;
using testing::escapeBytes;

const std::string observation = "123458901022310027 12 -5 8 4\r\n";

TEST(Terminal, AnswerIsTypedBelowThePromptAndTheReportFollowsIt) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  testing::TempDir directory;
  testing::writeFile(directory.file("obs.dat"), "1234589010223\r\n");
  testing::TerminalSession session({"obs.dat"}, directory.path());
  session.readUntil("OPTION:  \r\n");
  session.type("0\r");
  EXPECT_EQ(session.finish(), 0);
  const std::string expected = bannerAndPrompt() + "\r\n" + "0\n" +
                               std::string(testing::reportHeaderRecord.substr(1)) +
                               "\r\n  12345 89 01 02 23   CEILING HEIGHT MISSING    "
                               "\r\n  12345 89 01 02 23   WIND DIRECTION MISSING    "
                               "\r\n  12345 89 01 02 23   WIND SPEED MISSING        "
                               "\r\n  12345 89 01 02 23   TEMPERATURE MISSING       "
                               "\r\n  12345 89 01 02 23   OPAQUE CLOUD COVER MISSING\r\n";
  EXPECT_EQ(session.transcript(), expected) << escapeBytes(session.transcript());
}

// Ctrl-C typed at the prompt interrupts the read: the run ends its screen
// line as any run does, and ends by the signal (the session's 128 + 2).
TEST(Terminal, CtrlCAtThePromptEndsTheRunByTheSignal) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  testing::TempDir directory;
  testing::TerminalSession session({"obs.dat"}, directory.path());
  session.readUntil("OPTION:  \r\n");
  session.type("\x03");
  EXPECT_EQ(session.finish(), 128 + 2);
  EXPECT_EQ(escapeBytes(session.transcript()), escapeBytes(bannerAndPrompt() + "\r\n^C\r\n"));
}

TEST(Terminal, ExpansionAsksForBothFilesAroundTheProgressLine) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  testing::TempDir directory;
  testing::writeFile(directory.file("obs.dat"), observation);
  testing::TerminalSession session({}, directory.path());
  session.readUntil("OPTION:  \r\n");
  session.type("1\r");
  session.readUntil("UNIT 7? ");
  session.type("   \r");  // a blank answer asks again
  session.readUntil("UNIT 7? ");
  session.type("obs.dat\r");
  session.readUntil("UNIT 8? ");
  session.type("out.cd144\r");
  EXPECT_EQ(session.finish(), 0);
  const std::string prompt(talven::testing::fileNamePromptLead);
  const std::string expected = bannerAndPrompt() + "\r\n" + "1\n" + prompt + "UNIT 7?    \n" +
                               prompt + "UNIT 7? obs.dat\n" +
                               "   * * * EXPANDING - STATION/YEAR: 12345 89" + "\r\n" + prompt +
                               "UNIT 8? out.cd144\n" + "\r\n";
  EXPECT_EQ(session.transcript(), expected) << escapeBytes(session.transcript());
  EXPECT_EQ(testing::readFile(directory.file("out.cd144")),
            "1234589010223100" + std::string(22, ' ') + "2712" + std::string(4, ' ') + "-05" +
                std::string(6, ' ') + "8" + std::string(22, ' ') + "4\r\n");
}

TEST(Terminal, CtrlDAtThePromptStopsTheRun) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  testing::TerminalSession session({});
  session.readUntil("OPTION:  \r\n");
  session.type("\x04");
  EXPECT_EQ(session.finish(), 1);
  EXPECT_EQ(session.transcript(),
            bannerAndPrompt() + "\r\n" +
                testing::errorReport("6501", "READ", "CON", "END OF KEYBOARD INPUT") + "\r\n")
      << escapeBytes(session.transcript());
}

// A typed answer line longer than the keyboard's 132 bytes stops the run;
// the rest of that line is read and dropped so the shell does not run it
// as a command, while the next line typed ahead is left for the shell.
TEST(Terminal, OverlongAnswerLineIsConsumedButLaterTypeAheadIsLeft) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  const std::string script =
      "\"$0\"; echo \"status $?\"; "
      "if IFS= read -r -t 2 rest; then echo \"left [$rest]\"; else echo 'nothing left'; fi";
  const std::string overlong = std::string(131, '0') + "rm -rf important";
  testing::TerminalSession session({"-c", script, TALVEN_BINARY}, {}, "/bin/bash");
  session.readUntil("OPTION:  \r\n");
  session.type(overlong + "\rnext line\r");
  session.readUntil("status ");
  EXPECT_EQ(session.finish(), 0);
  const std::string& shown = session.transcript();
  const std::string report =
      testing::errorReport("6407", "READ", "CON", "KEYBOARD LINE LONGER THAN 131 CHARACTERS");
  EXPECT_NE(shown.find(report), std::string::npos) << escapeBytes(shown);
  EXPECT_NE(shown.find("status 1\n"), std::string::npos) << escapeBytes(shown);
  EXPECT_NE(shown.find("left [next line]"), std::string::npos) << escapeBytes(shown);
  EXPECT_EQ(shown.find("left [rm"), std::string::npos) << escapeBytes(shown);
}

// A typed file name is read on to its line feed, however long.
TEST(Terminal, LongTypedFileNameIsUsedWhole) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  testing::TempDir directory;
  const std::string name = std::string(140, 'n') + ".dat";
  testing::writeFile(directory.file(name), "1234589010223\r\n");
  testing::TerminalSession session({}, directory.path());
  session.readUntil("OPTION:  \r\n");
  session.type("0\r");
  session.readUntil("UNIT 7? ");
  session.type(name + "\r");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_NE(session.transcript().find("  12345 89 01 02 23   CEILING HEIGHT MISSING"),
            std::string::npos)
      << escapeBytes(session.transcript());
}

}  // namespace
}  // namespace talven
