// The rules of Windows users' habits: which start is drop-like, the answer
// to the replace question, a quoted name at a prompt, wildcards and the
// names a file word stands for.
#include "platform/windows_habits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/test_pipe.h"

namespace talven {
namespace {

using platform::CommandShell;
using platform::ConsoleFacts;

// Checks the platform functions for Windows conventions against exact expected results, mostly
// through tables whose rows name themselves in a failure. The question test runs over pipes filled
// beforehand, and the file-word tests list a temporary folder, so console input and the file
// system are exercised without a user. Where the shell matters, the same word is passed with both
// CommandShell values, which lets one build check both behaviours. The tests share no state and
// can run in any order.
TEST(WindowsHabits, ADropLikeStartIsAConsoleOfTheProgramsOwnWhateverItsWindow) {
  const struct {
    const char* what;
    // Filled by position. The rows require the first two flags to be true and the final count to
    // be exactly 1; the third flag, the shown window, changes nothing. A count of 0 means unknown
    // and is treated as not drop-like.
    ConsoleFacts facts;
    bool dropLike;
  } cases[] = {
      {"a drop, a shortcut or the Run box", {true, true, true, 1}, true},
      {"the same in Windows Terminal, the window not shown", {true, true, false, 1}, true},
      {"cmd or a .bat file attached too", {true, true, true, 2}, false},
      {"answers piped in", {false, true, true, 1}, false},
      {"the screen into a file", {true, false, true, 1}, false},
      {"a console the system cannot count", {true, true, true, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::isDropLikeStart(c.facts), c.dropLike) << c.what;
}

TEST(WindowsHabits, OnlyAYesReplacesTheFile) {
  // Leading spaces are skipped, then the first letter decides in either case, so "  Yes please" is
  // a yes whatever follows the Y.
  for (const std::string_view yes : {"y", "Y", "yes", "  Yes please", "y "}) {
    EXPECT_TRUE(platform::answerReplaces(yes)) << yes;
  }
  // Everything else keeps the file, the empty answer included. Only spaces are skipped: a tab or a
  // quote before the y makes the answer a no.
  for (const std::string_view no : {"", "   ", "n", "N", "no", "1", "\"y\"", "\ty", "ja"}) {
    EXPECT_FALSE(platform::answerReplaces(no)) << no;
  }
}

TEST(WindowsHabits, TheQuestionNamesTheFileAndEndsAtTheCursor) {
  // Lines end in CR LF, but the last one ends in a space with no line end, so the answer is typed
  // right behind the question.
  EXPECT_EQ(platform::replaceQuestion("C:\\obs\\feb.dat", "(a hint)"),
            "The output file C:\\obs\\feb.dat already exists; this run would replace it.\r\n"
            "(a hint)\r\n"
            "Replace it? Type Y to replace it, N to keep it, then Enter: ");
  EXPECT_EQ(platform::replaceQuestion("feb.dat", "").find("(a hint)"), std::string::npos);
  // The note carries no line end of its own; the asking test below expects CR LF after it on the
  // screen.
  EXPECT_EQ(platform::keptFileNote("feb.dat"), "feb.dat is kept as it was; nothing was written.");
}

// The whole question as a program without a keyboard of its own asks it:
// one line read, no more, so a second answer stays for whoever reads next.
TEST(WindowsHabits, AskingReadsOneLineAndSaysWhenTheFileIsKept) {
  const struct {
    std::string typed;
    bool replaces;
    std::string left;  // what stays in the keyboard
  } cases[] = {{"y\nnext\n", true, "next\n"},
               {"Yes\r\n", true, ""},
               {"n\nnext\n", false, "next\n"},
               {"", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const testing::TestPipe keyboard = testing::makeTestPipe();
    const testing::TestPipe screen = testing::makeTestPipe();
    // The answer is written before the question is asked because one thread plays both sides;
    // these few bytes fit in the pipe's buffer.
    platform::writeAll(keyboard.write, c.typed.data(), static_cast<long>(c.typed.size()));
    // With the writing end closed, the row with nothing typed meets the end of input, which must
    // count as a no, instead of waiting forever.
    platform::closeHandle(keyboard.write);
    EXPECT_EQ(platform::askToReplace("out.fill", "", keyboard.read, screen.write), c.replaces);
    EXPECT_EQ(testing::drainTestPipe(screen.read),
              platform::replaceQuestion("out.fill", "") +
                  (c.replaces ? "" : "out.fill is kept as it was; nothing was written.\r\n"));
    // Reading must stop right after the line feed: "y\nnext\n" leaves "next\n". A read that
    // fetched a larger block would swallow the next answer.
    EXPECT_EQ(testing::drainTestPipe(keyboard.read), c.left);
    // The keyboard's writing end is missing here because it was closed before the question.
    for (const platform::Handle end : {keyboard.read, screen.read, screen.write}) {
      platform::closeHandle(end);
    }
  }
}

TEST(WindowsHabits, OnePairOfQuotesAroundAWindowsAnswerIsDropped) {
  const struct {
    std::string_view answer;
    // Outer spaces go first, then one pair of quotes, then the spaces inside it: "  \"jan.dat\" "
    // and "\" jan.dat \"" both give jan.dat. Doubled quotes lose only the outer pair, and a lone
    // quote is no pair, so it stays.
    std::string_view onWindows;
    // Outside cmd the surrounding spaces are still trimmed, but quotes belong to the name.
    std::string_view elsewhere;
  } cases[] = {
      {"obs.dat", "obs.dat", "obs.dat"},
      {"  obs.dat  ", "obs.dat", "obs.dat"},
      {"\"C:\\my obs\\jan.dat\"", "C:\\my obs\\jan.dat", "\"C:\\my obs\\jan.dat\""},
      {"  \"jan.dat\" ", "jan.dat", "\"jan.dat\""},
      {"\" jan.dat \"", "jan.dat", "\" jan.dat \""},
      {"\"\"jan.dat\"\"", "\"jan.dat\"", "\"\"jan.dat\"\""},
      {"\"jan.dat", "\"jan.dat", "\"jan.dat"},
      {"jan\".dat\"", "jan\".dat\"", "jan\".dat\""},
      {"\"\"", "", "\"\""},
      {"\"", "\"", "\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::nameInAnswer(c.answer, CommandShell::windowsCmd), c.onWindows) << c.answer;
    EXPECT_EQ(platform::nameInAnswer(c.answer, CommandShell::posixShell), c.elsewhere) << c.answer;
  }
}

TEST(WindowsHabits, WildcardsStandForAnyRunAndForOneCharacter) {
  const struct {
    std::string_view pattern;
    std::string_view name;
    // The pattern must use up the whole name, so "*.DAT" refuses "A.DATA". A star may take
    // nothing, while a question mark needs exactly one character. "*A*A" against "BAAXA" needs a
    // retry: the second star first takes nothing, leaves "XA" over, and must grow to "AX" before
    // the last A fits.
    bool matches;
  } cases[] = {
      {"*", "", true},
      {"*", "a.dat", true},
      {"*.DAT", "A.DAT", true},
      {"*.DAT", "A.DATA", false},
      {"*.DAT", ".DAT", true},
      {"?.DAT", "A.DAT", true},
      {"?.DAT", "AB.DAT", false},
      {"?.DAT", ".DAT", false},
      {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},
      {"**.D", "X.D", true},
      {"*X", "XXXX", true},
      {"A?C", "ABC", true},
      {"ABC", "ABD", false},
      {"", "", true},
      {"", "A", false},
      {"A*", "", false},
      {"*A*A", "BAAXA", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::matchesWildcards<char>(c.pattern, c.name), c.matches)
        << c.pattern << " " << c.name;
  }
}

TEST(WindowsHabits, TheLastPartOfANameFollowsItsFolder) {
  EXPECT_EQ(platform::lastPartStart("a.dat"), 0u);
  // The result is the index just past the last separator: the second backslash is at 6, so the
  // last part starts at 7. A slash and a drive's colon separate too, and a trailing separator
  // gives the length of the word.
  EXPECT_EQ(platform::lastPartStart("C:\\obs\\*.dat"), 7u);
  EXPECT_EQ(platform::lastPartStart("obs/x/*.dat"), 6u);
  EXPECT_EQ(platform::lastPartStart("C:*.dat"), 2u);
  EXPECT_EQ(platform::lastPartStart("obs\\"), 4u);
}

// cmd leaves `*` and `?` to the program: the files of the word's folder
// that match, in name order with letter case ignored, each with the word's
// folder part; a word that matches nothing stands for itself.
TEST(WindowsHabits, AWildcardWordStandsForTheMatchingFilesInNameOrder) {
  testing::TempDir directory;
  for (const char* name : {"b.dat", "A.dat", "c.DAT", "a.data", "notes.txt"}) {
    testing::writeFile(directory.file(name), "x");
  }
  // A folder whose name fits "*.dat" must not appear in the results, which hold files only.
  std::filesystem::create_directory(directory.file("d.dat"));
  const std::string folder = directory.path() + "/";
  const auto namesOf = [](const std::string& word, CommandShell shell) {
    // The entry already present shows that names are appended and earlier ones are kept.
    std::vector<std::string> names{"first"};
    const bool matched = platform::appendNamesOfFileWord(word, shell, names);
    // The result must be true exactly when the word was replaced by matches. One added name equal
    // to the word means it stood for itself; one different name is a single match.
    EXPECT_EQ(matched, names.size() != 2 || names[1] != word) << word;
    return names;
  };
  EXPECT_EQ(
      namesOf(folder + "*.dat", CommandShell::windowsCmd),
      (std::vector<std::string>{"first", folder + "A.dat", folder + "b.dat", folder + "c.DAT"}));
  EXPECT_EQ(namesOf(folder + "?.d*", CommandShell::windowsCmd),
            (std::vector<std::string>{"first", folder + "A.dat", folder + "a.data",
                                      folder + "b.dat", folder + "c.DAT"}));
  // In turn: a pattern without matches, a plain name, a wildcard in the folder part and a folder
  // that does not exist. Each comes back unchanged.
  for (const std::string& word : {folder + "x*.dat", folder + "b.dat", folder + "nowhere*/b.dat",
                                  directory.path() + "/missing/*.dat"}) {
    EXPECT_EQ(namesOf(word, CommandShell::windowsCmd), (std::vector<std::string>{"first", word}));
  }
  EXPECT_EQ(namesOf(folder + "*.dat", CommandShell::posixShell),
            (std::vector<std::string>{"first", folder + "*.dat"}));
}

// Only cmd's words are patterns, and only by their last part.
TEST(WindowsHabits, AWordIsAPatternByItsLastPartWhereCmdIsTheShell) {
  const struct {
    std::string_view word;
    // A wildcard in the folder part rules the word out even when the last part has one too, as in
    // "ob*\\a*.dat".
    bool cmdPattern;
  } cases[] = {
      {"*.dat", true},       {"C:\\obs\\feb??.dat", true}, {"C:*.dat", true},
      {"obs\\a.dat", false}, {"ob*\\a.dat", false},        {"ob*\\a*.dat", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::isWildcardWord(c.word, CommandShell::windowsCmd), c.cmdPattern) << c.word;
    EXPECT_FALSE(platform::isWildcardWord(c.word, CommandShell::posixShell)) << c.word;
  }
}

TEST(WindowsHabits, AFolderThatCannotBeListedFails) {
  testing::TempDir directory;
  std::vector<std::string> names;
  // Here a missing folder is an error, whereas appendNamesOfFileWord lets the word stand for
  // itself. An empty folder is a success that adds no names.
  EXPECT_TRUE(platform::matchingFiles(directory.file("missing"), "*", names).failed());
  EXPECT_FALSE(platform::matchingFiles(directory.path(), "*", names).failed());
  EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace talven
