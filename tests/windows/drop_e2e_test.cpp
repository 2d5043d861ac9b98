// Two files dropped on talven.exe: Explorer passes both names, and the
// second would be the output file. In a start that no shell shares (a
// drop, a shortcut, the Run box) talven.exe asks before it replaces a file
// named on the command line; from cmd, a script or with redirected input
// the words mean what they say. Wine shows no window and cannot hand the
// program a console, so the console's facts come from the test
// (TALVEN_TEST_CONSOLE) and the answers through a pipe. Windows only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using testing::TempDir;
using testing::writeFile;

const std::string earlier = "feb.dat's own observations\r\n";
const std::string closingWait = "Press Enter to close this window.";

std::string question(const std::string& name) {
  return "\r\nThe output file " + name +
         " already exists; this run would replace it.\r\n"
         "(The second name is the output file. To expand many .dat files, each\r\n"
         "into its own NAME.cd144, drop them or their folder on convert-all.exe.)\r\n"
         "Replace it? Type Y to replace it, N to keep it, then Enter: ";
}

std::string kept(const std::string& name) {
  return name + " is kept as it was; nothing was written.\r\n";
}

class Drop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a console of its own";
    writeFile(directory_.file("jan.dat"), record);
    writeFile(directory_.file("feb.dat"), earlier);
  }

  testing::RunResult run(const std::string& console, std::vector<std::string> words,
                         const std::string& typed) {
    RunOptions options = testing::optionsIn(directory_, std::move(words), typed);
    options.environment = {"TALVEN_TEST_CONSOLE=" + console};
    return testing::runProgram(options);
  }

  std::string file(const char* name) const { return readFile(directory_.file(name)); }

  TempDir directory_;
};

// A third file dropped is named as not used, with the program that takes many.
const std::string unusedNote =
    "Not used: mar.dat\r\n"
    "(talven.exe reads one observation file and writes one card file. To\r\n"
    "expand many .dat files, each into its own NAME.cd144, drop them or\r\n"
    "their folder on convert-all.exe.)\r\n\r\n";

TEST_F(Drop, AnExistingSecondFileIsReplacedOnlyAfterAYes) {
  const std::string dialogue =
      unusedNote + testing::bannerAndPrompt() + progress + question("feb.dat");
  const struct {
    const char* what;
    const char* console;
    std::string typed;
    std::string screen;
    int status;
    std::string feb;
  } cases[] = {
      {"no, in a window of its own", "own-window", "1\nn\n",
       dialogue + kept("feb.dat") + closingWait, 1, earlier},
      {"end of input", "own-window", "1\n", dialogue + kept("feb.dat") + closingWait, 1, earlier},
      {"anything but yes", "own-window", "1\n1\n", dialogue + kept("feb.dat") + closingWait, 1,
       earlier},
      {"yes", "own-window", "1\nY\n", dialogue + "\r\n" + closingWait, 0, card},
      // Windows Terminal may report the window hidden: still asked, no wait.
      {"no, the window hidden", "own-hidden-window", "1\nno\n", dialogue + kept("feb.dat"), 1,
       earlier},
      {"yes, the window hidden", "own-hidden-window", "1\n yes\n", dialogue + "\r\n", 0, card},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(directory_.file("feb.dat"), earlier);
    expectRun(run(c.console, {"jan.dat", "feb.dat", "mar.dat"}, c.typed), c.screen, "", c.status);
    EXPECT_EQ(escapeBytes(file("feb.dat")), escapeBytes(c.feb));
    EXPECT_EQ(file("jan.dat"), record);
  }
}

// In such a window a name typed at the prompt is asked about as a dropped
// one is, without the hint on the order of dropped names.
TEST_F(Drop, AnExistingFileTypedAtThePromptIsReplacedOnlyAfterAYes) {
  const std::string dialogue =
      testing::bannerAndPrompt() + progress + "\r\n" + testing::fileNamePrompt(8) + "\r\n" +
      "The output file feb.dat already exists; this run would replace it.\r\n"
      "Replace it? Type Y to replace it, N to keep it, then Enter: ";
  expectRun(run("own-hidden-window", {"jan.dat"}, "1\nfeb.dat\nn\n"), dialogue + kept("feb.dat"),
            "", 1);
  EXPECT_EQ(file("feb.dat"), earlier);
  expectRun(run("own-hidden-window", {"jan.dat"}, "1\nfeb.dat\ny\n"), dialogue + "\r\n", "", 0);
  EXPECT_EQ(file("feb.dat"), card);
}

// The words keep their meaning where a shell started the program, and for
// a file that is new; a name that is the input file is refused as ever,
// before any question.
TEST_F(Drop, NothingIsAskedWhereTheWordsWereChosenOrNothingIsReplaced) {
  const std::string expanded = testing::bannerAndPrompt() + progress + "\r\n";
  expectRun(run("shared", {"jan.dat", "feb.dat", "mar.dat"}, "1\n"), expanded, "", 0);
  EXPECT_EQ(file("feb.dat"), card);
  writeFile(directory_.file("feb.dat"), earlier);
  expectRun(run("own-hidden-window", {"jan.dat", "new.cd144"}, "1\n"), expanded, "", 0);
  EXPECT_EQ(file("new.cd144"), card);
  expectRun(run("own-hidden-window", {"jan.dat", "JAN.DAT"}, "1\n"), expanded,
            testing::errorReport("6413", "OPEN", "JAN.DAT", "FILE ALREADY IN USE BY ANOTHER UNIT"),
            1);
  EXPECT_EQ(file("jan.dat"), record);
  // The edit option writes no file and asks nothing.
  expectRun(run("own-hidden-window", {"jan.dat", "feb.dat"}, "0\n"),
            testing::bannerAndPrompt() + testing::reportHeaderShown() + reportLine + "\r\n", "", 0);
}

}  // namespace
}  // namespace talven
