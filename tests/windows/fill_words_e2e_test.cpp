// talven-fill.exe as a Windows tool: "/?" alone is the help; a drop of
// files on it (a start no shell shares, given by TALVEN_TEST_CONSOLE)
// replaces an existing output only after a yes (of a file dropped alone,
// its NAME-filled.EXT beside it), and its window waits before it closes;
// its words are never wildcards. The cases that mean the same on POSIX
// systems run against both builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fill/fill_runner.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "windows/one_observation.h"

namespace talven {
namespace {

using testing::expectRun;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr std::string_view closingWait = "Press Enter to close this window.";
const std::string earlier = "an earlier file\r\n";

RunResult runFillIn(const TempDir& directory, const std::vector<std::string>& words,
                    const std::string& typed = {}, const std::string& console = {}) {
  testing::RunOptions options = testing::fillRunOptions(words, typed, directory.path());
  if (!console.empty()) options.environment = {"TALVEN_TEST_CONSOLE=" + console};
  return testing::runProgram(options);
}

TEST(TalvenFillWords, SlashQuestionMarkAloneIsTheHelpOnWindows) {
  const TempDir directory;
  const RunResult help = runFillIn(directory, {"--help"});
  EXPECT_NE(help.standardOutput.find("Usage: talven-fill [OPTIONS] INPUT [OUTPUT]"),
            std::string::npos);
  const RunResult asked = runFillIn(directory, {"/?"});
  if (testing::fillIsWindows()) {
    expectRun(asked, help.standardOutput, "", 0);
  } else {
    expectRun(asked, "", "talven-fill: /?: No such file or directory\n", 2);
  }
}

TEST(TalvenFillWords, ADropReplacesAnExistingOutputOnlyAfterAYes) {
  if (!testing::fillIsWindows()) GTEST_SKIP() << "Windows only: a console of its own";
  const std::string question =
      "The output file feb.dat already exists; this run would replace it.\r\n"
      "talven-fill takes the input first, then the output: in cmd, talven-fill.exe IN.dat "
      "OUT.dat\r\n"
      "Replace it? Type Y to replace it, N to keep it, then Enter: ";
  const std::string kept = "feb.dat is kept as it was; nothing was written.\r\n";
  for (const std::string typed : {"n\n", "", "x\n"}) {
    const TempDir directory;
    writeFile(directory.file("jan.dat"), record);
    writeFile(directory.file("feb.dat"), earlier);
    const RunResult run = runFillIn(directory, {"jan.dat", "feb.dat"}, typed, "own-window");
    expectRun(run, question + kept + std::string(closingWait), "", 2);
    EXPECT_EQ(readFile(directory.file("feb.dat")), earlier);
    EXPECT_FALSE(testing::fileExists(directory.file("feb.dat.log.csv")));
  }
  const TempDir directory;
  writeFile(directory.file("jan.dat"), record);
  writeFile(directory.file("feb.dat"), earlier);
  const RunResult yes = runFillIn(directory, {"jan.dat", "feb.dat"}, "y\n", "own-window");
  EXPECT_TRUE(yes.standardOutput.starts_with(question + "talven-fill ")) << yes.standardOutput;
  EXPECT_TRUE(yes.standardOutput.ends_with(closingWait));
  EXPECT_EQ(readFile(directory.file("feb.dat")), record);
  // From cmd, or with a shell beside it, two words keep their meaning.
  const TempDir shared;
  writeFile(shared.file("jan.dat"), record);
  writeFile(shared.file("feb.dat"), earlier);
  const RunResult fromCmd = runFillIn(shared, {"jan.dat", "feb.dat"}, {}, "shared");
  EXPECT_TRUE(fromCmd.standardOutput.starts_with("talven-fill ")) << fromCmd.standardOutput;
  EXPECT_EQ(readFile(shared.file("feb.dat")), record);
}

// A file dropped alone is mended into NAME-filled.EXT beside it; when an
// earlier drop wrote that file, it is replaced only after a yes, and the
// question says nothing of the order of two words.
TEST(TalvenFillWords, AFileDroppedAloneReplacesItsFilledFileOnlyAfterAYes) {
  if (!testing::fillIsWindows()) GTEST_SKIP() << "Windows only: a console of its own";
  const TempDir directory;
  writeFile(directory.file("jan.dat"), record);
  const RunResult first = runFillIn(directory, {"jan.dat"}, {}, "own-window");
  EXPECT_TRUE(first.standardOutput.starts_with("talven-fill ")) << first.standardOutput;
  EXPECT_TRUE(first.standardOutput.ends_with(closingWait));
  const std::string filled = readFile(directory.file("jan-filled.dat"));
  EXPECT_EQ(filled, record);
  writeFile(directory.file("jan-filled.dat"), earlier);
  const std::string question =
      "The output file jan-filled.dat already exists; this run would replace it.\r\n"
      "Replace it? Type Y to replace it, N to keep it, then Enter: ";
  expectRun(runFillIn(directory, {"jan.dat"}, "n\n", "own-window"),
            question + "jan-filled.dat is kept as it was; nothing was written.\r\n" +
                std::string(closingWait),
            "", 2);
  EXPECT_EQ(readFile(directory.file("jan-filled.dat")), earlier);
  // Its log is asked about in turn.
  const std::string logQuestion =
      "The output file jan-filled.dat.log.csv already exists; this run would replace it.\r\n"
      "Replace it? Type Y to replace it, N to keep it, then Enter: ";
  const RunResult yes = runFillIn(directory, {"jan.dat"}, "y\ny\n", "own-window");
  EXPECT_TRUE(yes.standardOutput.starts_with(question + logQuestion + "talven-fill "))
      << yes.standardOutput;
  EXPECT_EQ(readFile(directory.file("jan-filled.dat")), filled);
}

TEST(TalvenFillWords, ItsWordsAreNeverWildcards) {
  const TempDir directory;
  writeFile(directory.file("a.dat"), record);
  const RunResult run = runFillIn(directory, {"*.dat", "out.dat"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(run.standardError.starts_with("talven-fill: *.dat: ")) << run.standardError;
  EXPECT_FALSE(testing::fileExists(directory.file("out.dat")));
}

}  // namespace
}  // namespace talven
