// talven-import.exe as a Windows tool: a file dropped on it (a start no
// shell shares, given by TALVEN_TEST_CONSOLE) asks for the time zone and
// writes NAME.dat beside it, asking before it replaces a file; cmd's
// wildcards name its inputs, never OUTPUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/archive_lines.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr std::string_view closingWait = "Press Enter to close this window.";
constexpr std::string_view question =
    "talven-import writes the hours in the station's standard time.\r\n"
    "Its hours from UTC (-6 six hours behind, +1, +5:30; 0 for UTC), then Enter: ";

RunResult runImportIn(const TempDir& directory, const std::vector<std::string>& words,
                      const std::string& typed = {}, const std::string& console = {}) {
  testing::RunOptions options;
  testing::startCommand(testing::companionUnderTest("import/talven-import"), words,
                        options.executable, options.arguments);
  options.standardInput = typed;
  options.workingDirectory = directory.path();
  if (!console.empty()) options.environment = {"TALVEN_TEST_CONSOLE=" + console};
  return testing::runProgram(options);
}

// A routine report of 2014-01-01 00:51 at six hours behind UTC.
const std::string archive =
    testing::archiveLineWith([](testing::ArchiveFields& f) { f.time = "0651"; }) + "\n";

TEST(TalvenImportWords, ADropAsksForTheTimeZoneAndWritesBesideTheInput) {
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a console of its own";
  const TempDir directory;
  writeFile(directory.file("725300-94846-2014.gz"), archive);
  const RunResult run = runImportIn(directory, {"725300-94846-2014.gz"}, "six\n-6\n", "own-window");
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  const std::string asked = std::string(question) +
                            "'six' is not hours from UTC from -12 to +14.\r\n" +
                            std::string(question) + "talven-import ";
  EXPECT_TRUE(run.standardOutput.starts_with(asked)) << run.standardOutput;
  EXPECT_TRUE(run.standardOutput.ends_with(closingWait));
  EXPECT_EQ(readFile(directory.file("725300-94846-2014.dat")), "948461401010101925  3 12    \r\n");
  // An answer of no, or none at all, keeps the file there.
  for (const std::string typed : {"-6\nn\n", ""}) {
    writeFile(directory.file("725300-94846-2014.dat"), "earlier\r\n");
    const RunResult kept = runImportIn(directory, {"725300-94846-2014.gz"}, typed, "own-window");
    EXPECT_EQ(kept.exitStatus, 2);
    EXPECT_EQ(readFile(directory.file("725300-94846-2014.dat")), "earlier\r\n");
  }
}

TEST(TalvenImportWords, WildcardsNameTheInputsOnWindows) {
  const TempDir directory;
  writeFile(directory.file("a-2014.gz"), archive);
  const RunResult run = runImportIn(directory, {"--time-zone", "-6", "a-*.gz", "out.dat"});
  if (testing::programIsWindows()) {
    EXPECT_EQ(run.exitStatus, 1) << run.standardError;
    EXPECT_NE(run.standardOutput.find("input a-2014.gz, SHA-256 "), std::string::npos);
  } else {
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.standardError.starts_with("talven-import: a-*.gz: ")) << run.standardError;
  }
}

}  // namespace
}  // namespace talven
