// The dialogue of a run as a user meets it through pipes: the banner, the
// option prompt, the answer and which option it chooses, and the answers
// that stop the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::bannerAndPrompt;
using testing::escapeBytes;
using testing::RunOptions;
using testing::runProgram;

const std::string header = talven::testing::reportHeaderShown();

struct AnswerCase {
  std::string answer;       // piped standard input
  std::string afterPrompt;  // screen bytes after the option prompt
  std::string errors;       // standard error
  int status;
};

// An empty input file: the edit option shows its header alone; the
// expansion option shows nothing and makes no output file.
TEST(Dialogue, AnswerChoosesTheOption) {
  const std::string edit = header + "\r\n";
  const std::string expansion = "\r\n";
  const std::string badAnswer = testing::errorReport(
      "6101", "READ", "CON", "INVALID CHARACTER IN INTEGER FIELD, COLUMN 1: 'x'");
  const std::string endOfInput =
      testing::errorReport("6501", "READ", "CON", "END OF KEYBOARD INPUT");
  const AnswerCase cases[] = {
      {"0\n", edit, "", 0},          {"1\n", expansion, "", 0},   {"2\n", edit, "", 0},
      {"9\n", edit, "", 0},          {"\n", edit, "", 0},         {" 1\n", edit, "", 0},
      {"10\n", expansion, "", 0},    {"1x\n", expansion, "", 0},  {"-\n", edit, "", 0},
      {"+\n", edit, "", 0},          {"1", expansion, "", 0},     {"1\r\n", expansion, "", 0},
      {"x\n", "\r\n", badAnswer, 1}, {"", "\r\n", endOfInput, 1}, {"\x1a\n", "\r\n", endOfInput, 1},
  };
  for (const AnswerCase& c : cases) {
    testing::TempDir directory;
    testing::writeFile(directory.file("empty.dat"), "");
    const auto result = testing::runIn(directory, {"empty.dat", "out.cd144"}, c.answer);
    EXPECT_EQ(result.standardOutput, bannerAndPrompt() + c.afterPrompt)
        << "answer " << escapeBytes(c.answer) << ": " << escapeBytes(result.standardOutput);
    EXPECT_EQ(result.standardError, c.errors) << "answer " << escapeBytes(c.answer);
    EXPECT_EQ(result.exitStatus, c.status) << "answer " << escapeBytes(c.answer);
    EXPECT_FALSE(testing::fileExists(directory.file("out.cd144"))) << escapeBytes(c.answer);
  }
}

TEST(Dialogue, OnlyTheFirstAnswerLineIsRead) {
  testing::TempDir directory;
  testing::writeFile(directory.file("obs.dat"), "1234589010100\n");
  const auto result =
      testing::runIn(directory, {"obs.dat"}, "0 and the rest of the line\nnot read\n");
  EXPECT_EQ(result.standardOutput, bannerAndPrompt() + header +
                                       "\r\n  12345 89 01 01 00   CEILING HEIGHT MISSING    "
                                       "\r\n  12345 89 01 01 00   WIND DIRECTION MISSING    "
                                       "\r\n  12345 89 01 01 00   WIND SPEED MISSING        "
                                       "\r\n  12345 89 01 01 00   TEMPERATURE MISSING       "
                                       "\r\n  12345 89 01 01 00   OPAQUE CLOUD COVER MISSING\r\n");
  EXPECT_EQ(result.exitStatus, 0);
}

// --help and --version alone answer on standard output and end the run
// before the banner; with any other word beside them, or as a longer word,
// they are file names like every other word.
TEST(Dialogue, HelpAndVersionAloneAnswerAndEveryOtherWordIsAFileName) {
  for (const char* word : {"--version", "-V"}) {
    RunOptions options;
    options.arguments = {word};
    options.closeStandardInput = true;
    const auto result = runProgram(options);
    EXPECT_EQ(result.standardOutput, "talven " + std::string(talvenVersion) + "\n") << word;
    EXPECT_EQ(result.standardError, "") << word;
    EXPECT_EQ(result.exitStatus, 0) << word;
  }
  for (const char* word : {"--help", "-h"}) {
    RunOptions options;
    options.arguments = {word};
    options.closeStandardInput = true;
    const auto result = runProgram(options);
    // On Windows the help follows cmd's ways (tests/windows/cmd_e2e_test.cpp).
    if (testing::programIsWindows()) {
      EXPECT_EQ(result.standardOutput.rfind("Usage: talven.exe [INPUT [OUTPUT]]\r\n", 0), 0u);
    } else {
      EXPECT_EQ(result.standardOutput.rfind("Usage: talven [INPUT [OUTPUT]]\n", 0), 0u) << word;
      for (const char* part :
           {"--version", "printf '1\\n' | talven obs.dat out.cd144", "TALVEN.RME",
            "/usr/share/doc/talven/", "writes a file named -o", "not a gzip file"}) {
        EXPECT_NE(result.standardOutput.find(part), std::string::npos) << word << ": " << part;
      }
      EXPECT_EQ(result.standardOutput.find('\r'), std::string::npos) << word;
    }
    EXPECT_EQ(result.standardError, "") << word;
    EXPECT_EQ(result.exitStatus, 0) << word;
  }
  const struct {
    std::vector<std::string> words;
    std::string name;  // the file it tries to open
  } fileNames[] = {
      {{"--help", "out"}, "--help"},
      {{"--versions"}, "--versions"},
      {{"-v"}, "-v"},
      {{"-H"}, "-H"},
      {{"--"}, "--"},
      {{" --help"}, "--help"},
  };
  for (const auto& c : fileNames) {
    testing::TempDir directory;
    const auto result = testing::runIn(directory, c.words, "0\n");
    EXPECT_EQ(result.standardOutput, bannerAndPrompt() + header + "\r\n") << c.words[0];
    EXPECT_EQ(result.standardError,
              testing::errorReport("6416", "OPEN", c.name, "FILE OR DIRECTORY NOT FOUND"))
        << c.words[0];
    EXPECT_EQ(result.exitStatus, 1) << c.words[0];
  }
}

}  // namespace
}  // namespace talven
