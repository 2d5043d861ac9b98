// What talven-check, talven-fill and talven-import say of an input word
// that names no file to read (talven-check's report and CSV still have
// their row for it): a folder is called one on every system (on
// Windows the system would say only that access is denied), and where cmd
// leaves wildcards to talven-check and talven-import, a pattern that
// matches nothing is named with the pattern, and a match that is standard
// output's file (which cmd makes before the program starts) is left out
// with a note.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "windows/one_observation.h"

namespace talven {
namespace {

using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

struct Companion {
  const char* program;             // as companionUnderTest names it
  const char* name;                // the name every message begins with
  std::vector<std::string> words;  // before the input word
  std::vector<std::string> after;  // after it
};

const Companion companions[] = {
    {"check/talven-check", "talven-check", {"--csv"}, {}},
    {"fill/talven-fill", "talven-fill", {}, {"filled.dat"}},
    {"import/talven-import", "talven-import", {"--utc"}, {"imported.dat"}},
};

// Those that read many files, and take wildcards where cmd leaves them
// (talven-fill takes one, and never a pattern).
const Companion manyFileCompanions[] = {companions[0], companions[2]};

std::string lineEnd() { return testing::programIsWindows() ? "\r\n" : "\n"; }

RunResult runIn(const TempDir& directory, const Companion& companion, const std::string& input,
                const std::string& standardOutputFile = {}) {
  std::vector<std::string> words = companion.words;
  words.push_back(input);
  words.insert(words.end(), companion.after.begin(), companion.after.end());
  RunOptions options = testing::optionsIn(directory.path(), {}, "");
  options.standardOutputFile = standardOutputFile;
  testing::startCommand(testing::companionUnderTest(companion.program), words, options.executable,
                        options.arguments);
  return testing::runProgram(options);
}

TEST(CompanionInputs, AFolderIsCalledOneAndNothingIsWritten) {
  for (const Companion& companion : companions) {
    SCOPED_TRACE(companion.name);
    const TempDir directory;
    std::filesystem::create_directory(directory.file("obs"));
    const RunResult run = runIn(directory, companion, "obs");
    EXPECT_EQ(run.standardError, std::string(companion.name) + ": obs: is a folder" + lineEnd());
    EXPECT_EQ(run.exitStatus, 2);
    const auto entries = std::filesystem::directory_iterator(directory.path());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
  }
}

TEST(CompanionInputs, APatternThatMatchesNothingIsNamedWithThePattern) {
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a POSIX shell expands them";
  for (const Companion& companion : manyFileCompanions) {
    SCOPED_TRACE(companion.name);
    const TempDir directory;
    writeFile(directory.file("a.txt"), record);
    const RunResult run = runIn(directory, companion, "*.dat");
    EXPECT_EQ(run.standardError, std::string(companion.name) + ": *.dat: no file matches it\r\n");
    EXPECT_EQ(run.exitStatus, 2);
  }
}

// `talven-check --csv * > all.csv`: cmd makes all.csv before the program
// starts, and * matches it.
TEST(CompanionInputs, AMatchThatIsStandardOutputsFileIsLeftOutWithANote) {
  if (!testing::programIsWindows()) GTEST_SKIP() << "Windows only: a POSIX shell expands them";
  const TempDir directory;
  const TempDir elsewhere;
  writeFile(directory.file("a.dat"), record);
  const RunResult alone = runIn(directory, companions[0], "a.dat", elsewhere.file("alone.csv"));
  const RunResult all = runIn(directory, companions[0], "*", directory.file("all.csv"));
  EXPECT_EQ(all.exitStatus, alone.exitStatus);
  EXPECT_EQ(all.standardError, "talven-check: all.csv: left out: standard output goes to it\r\n");
  EXPECT_EQ(testing::readFile(directory.file("all.csv")),
            testing::readFile(elsewhere.file("alone.csv")));
  // A pattern that matched that file alone is one that matched nothing.
  for (const Companion& companion : manyFileCompanions) {
    SCOPED_TRACE(companion.name);
    const std::string name(companion.name);
    const RunResult none = runIn(directory, companion, "*.csv", directory.file("all.csv"));
    EXPECT_EQ(none.standardError, name + ": all.csv: left out: standard output goes to it\r\n" +
                                      name + ": *.csv: no file matches it\r\n");
    EXPECT_EQ(none.exitStatus, 2);
  }
}

}  // namespace
}  // namespace talven
