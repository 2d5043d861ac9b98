// Splitting a whole command line into words: blanks, quoted stretches, the
// backslash rules, the line's end, and skipping the program's name.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talven {
namespace {

std::vector<std::string> wordsOf(const CommandLineWords& split) {
  return std::vector<std::string>(split.words.begin(), split.words.end());
}

struct SplitCase {
  std::string text;                // the command line after the program's name
  std::vector<std::string> words;  // the words it holds
};

TEST(CommandLine, SplittingGivesTheWordsOfTheText) {
  const std::vector<SplitCase> cases{
      SplitCase{"", {}},
      SplitCase{" \t  \t", {}},
      SplitCase{"in.dat out.cd144", {"in.dat", "out.cd144"}},
      SplitCase{"\t in.dat \t\t out.cd144 \t", {"in.dat", "out.cd144"}},
      SplitCase{"\"my data.dat\" out", {"my data.dat", "out"}},
      SplitCase{"\"\" out", {"", "out"}},
      SplitCase{"\"  \"", {"  "}},
      SplitCase{"a\"b c\"d e", {"ab cd", "e"}},
      SplitCase{"\"a\"\"b c\"", {"ab c"}},
      SplitCase{"\"never closed  stretch", {"never closed  stretch"}},
      // Backslashes count only before a double quote.
      SplitCase{"C:\\data\\in.dat", {"C:\\data\\in.dat"}},
      SplitCase{"a\\\\b c\\", {"a\\\\b", "c\\"}},
      SplitCase{"a\\\"b", {"a\"b"}},
      SplitCase{"a\\\\\"b c\"", {"a\\b c"}},
      SplitCase{"a\\\\\\\"b c", {"a\\\"b", "c"}},
      SplitCase{"\"C:\\My Files\\\\\" x", {"C:\\My Files\\", "x"}},
      SplitCase{"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      // The line ends at a CR or a NUL.
      SplitCase{"in.dat out\r\nignored", {"in.dat", "out"}},
      SplitCase{std::string("in.dat\0out", 10), {"in.dat"}},
      SplitCase{"\"a\rb\"", {"a"}},
      SplitCase{"Ääkkönen.dat 日本.cd144", {"Ääkkönen.dat", "日本.cd144"}},
  };
  for (const SplitCase& given : cases) {
    SCOPED_TRACE("text [" + given.text + "]");
    const CommandLineWords split = splitCommandLine(given.text);
    EXPECT_EQ(wordsOf(split), given.words);
    EXPECT_EQ(split.count(), static_cast<int>(given.words.size()));
  }
}

struct NameCase {
  std::string commandLine;  // the whole line, the program's name first
  std::string rest;         // what follows the name
};

TEST(CommandLine, SkippingTheProgramsNameLeavesTheTextAfterIt) {
  const std::vector<NameCase> cases{
      NameCase{"talven.exe in.dat out", " in.dat out"},
      NameCase{"talven.exe", ""},
      NameCase{"", ""},
      NameCase{"talven\tin.dat", "\tin.dat"},
      // The name ends at the first blank or tab outside quotes; each quote
      // turns quoting on or off, and a backslash escapes nothing.
      NameCase{"\"C:\\Program Files\\talven.exe\" in.dat", " in.dat"},
      NameCase{"\"C:\\Program Files\\talven.exe\"", ""},
      NameCase{"\"C:\\My Tools\"\\talven.exe in.dat", " in.dat"},
      NameCase{"\"C:\\t\\\"talven.exe in.dat", " in.dat"},
      NameCase{"C:\\a\"b c\"\\talven.exe x", " x"},
      NameCase{"\"talven.exe\"in.dat out", " out"},
      NameCase{"\"never closed name in.dat", ""},
      NameCase{"C:\\odd\"dir\"\\talven.exe x", " x"},
      NameCase{"talven.exe\r in.dat", ""},
  };
  for (const NameCase& given : cases) {
    SCOPED_TRACE("command line [" + given.commandLine + "]");
    EXPECT_EQ(textAfterProgramName(given.commandLine), given.rest);
  }
}

// A .bat file's "%~dp0"talven.exe in a folder with a blank: the words after
// the name are the ones the .bat file gave.
TEST(CommandLine, BatchFilesQuotedFolderBeforeTheProgramsName) {
  const std::string line = "\"C:\\My Tools\\\"talven.exe obs.dat \"out file.144\"";
  EXPECT_EQ(wordsOf(splitCommandLine(textAfterProgramName(line))),
            (std::vector<std::string>{"obs.dat", "out file.144"}));
}

TEST(CommandLine, QuotedProgramNameAndQuotedWordsTogether) {
  const std::string line =
      "\"C:\\Program Files\\talven\\talven.exe\"  \"C:\\My Data\\in.dat\" \"out file.cd144\"";
  EXPECT_EQ(wordsOf(splitCommandLine(textAfterProgramName(line))),
            (std::vector<std::string>{"C:\\My Data\\in.dat", "out file.cd144"}));
}

// The command line of a program this one starts gives back every word
// whole, whatever its blanks, quotes and backslashes.
TEST(CommandLine, QuotedWordsSplitBackIntoTheWordsTheyWere) {
  const std::vector<std::string> words{"",
                                       "obs.dat",
                                       "C:\\R&D 100%\\a&echo PWNED&.dat",
                                       "C:\\My Files\\",
                                       "trailing\\\\",
                                       "say \"hi\"",
                                       "\\\"odd\\\\\"",
                                       " \t",
                                       "%PATH% x^y!"};
  std::string line;
  for (const std::string& word : words) {
    line += ' ';
    line += quotedWord(word);
  }
  EXPECT_EQ(wordsOf(splitCommandLine(line)), words);
  EXPECT_EQ(quotedWord("a b"), "\"a b\"");
  EXPECT_EQ(quotedWord("C:\\x\\"), "\"C:\\x\\\\\"");
}

TEST(CommandLine, ArgvWordsAreUsedAsTheyAreWhereTheSystemSplitsThem) {
  std::string whole;
  if (platform::wholeCommandLine(whole)) {
    GTEST_SKIP() << "this system hands over a whole command line, not split words";
  }
  const char* argv[] = {"talven", "my data.dat", "\"quoted\"", "back\\\"slash", ""};
  EXPECT_EQ(wordsOf(commandLineWords(5, argv)),
            (std::vector<std::string>{"my data.dat", "\"quoted\"", "back\\\"slash", ""}));
}

// Where the program splits its own command line, the words of this test's
// own simple arguments come out as the C runtime's argv has them.
TEST(CommandLine, OwnCommandLineGivesTheWordsTheProgramWasStartedWith) {
  const std::vector<std::string>& started = ::testing::internal::GetArgvs();
  std::vector<const char*> argv;
  for (const std::string& word : started) argv.push_back(word.c_str());
  const CommandLineWords words = commandLineWords(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(wordsOf(words), std::vector<std::string>(started.begin() + 1, started.end()));
}

}  // namespace
}  // namespace talven
