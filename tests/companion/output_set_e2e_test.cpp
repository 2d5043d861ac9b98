// An input that standard output goes to (PROGRAM IN >> IN) is refused as an
// output that reaches an input is, before anything is read or written: the
// report would be added to the file the program reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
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

TEST(OutputSet, AnInputThatStandardOutputGoesToIsRefused) {
  TALVEN_SKIP_UNLESS_POSIX("a shell's >> on the program's input");
  const struct {
    std::string program;             // beside talven
    std::vector<std::string> words;  // the input is in.dat; standard input comes from it too
    std::string message;
  } cases[] = {
      {"check/talven-check", {"in.dat"}, "talven-check: in.dat: is standard output's file\n"},
      {"check/talven-check",
       {"other.dat", "-", "--csv"},
       "talven-check: -: is standard output's file\n"},
      {"fill/talven-fill",
       {"in.dat", "out.dat"},
       "talven-fill: in.dat: is standard output's file\n"},
      {"import/talven-import",
       {"--utc", "other.dat", "in.dat", "out.dat"},
       "talven-import: in.dat: is standard output's file\n"},
  };
  const std::string input = "the input's own bytes\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.words.front());
    const testing::TempDir directory;
    testing::writeFile(directory.file("in.dat"), input);
    testing::writeFile(directory.file("other.dat"), "");
    testing::RunOptions options;
    std::vector<std::string> words;
    startCommand(testing::companionUnderTest(c.program), c.words, options.executable, words);
    options.arguments = {"-c", "exec \"$@\" < in.dat >> in.dat", "sh", options.executable};
    options.arguments.insert(options.arguments.end(), words.begin(), words.end());
    options.executable = "/bin/sh";
    options.workingDirectory = directory.path();
    testing::expectRun(testing::runProgram(options), "", c.message, 2);
    EXPECT_EQ(testing::readFile(directory.file("in.dat")), input);
    EXPECT_EQ(filesIn(directory.path()), (std::vector<std::string>{"in.dat", "other.dat"}));
  }
}

}  // namespace
}  // namespace talven
