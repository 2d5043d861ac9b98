// How Windows users start and answer console programs, as plain rules that
// every build can check: a start that no shell shares (a drop on the
// program), the question asked before such a start replaces a file, a
// typed name in double quotes, and the wildcards that cmd leaves to the
// program that reads many files.
//
// The system's side (the console's facts, a folder's files) is in
// platform.h; these rules take it as values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/closing_wait.h"
#include "platform/platform.h"

namespace talven::platform {

// A drop of files on the program, a shortcut with words, `start "" x.exe
// a b` and the Run box all look alike: a console that holds this process
// alone, standard input and output that console. A person is there to
// answer, but nobody chose what a second word means. Whether the window
// is shown plays no part (Windows Terminal may report it hidden).
bool isDropLikeStart(const ConsoleFacts& facts);

// The facts a test gives in TALVEN_TEST_CONSOLE, where Wine shows no window
// and a console cannot be handed to the program: "own-window" (a window of
// its own, shown), "own-hidden-window" (its own, not shown) or "shared" (cmd
// attached too). False when the variable is not set or names none of them.
bool testConsoleFacts(ConsoleFacts& facts);

// The question asked before a file named on the command line is replaced
// after a drop-like start: the name, what would happen, `hint` (a line on a
// better way, or empty), and the Y/N question, the cursor after it. Lines
// end in CR LF, as on every console of Windows.
std::string replaceQuestion(std::string_view name, std::string_view hint);

// Only an answer that starts with Y or y, blanks before it aside, replaces.
bool answerReplaces(std::string_view answer);

// The line shown when the answer keeps the file, with no line end.
std::string keptFileNote(std::string_view name);

// One line typed at the console, read a byte at a time so that nothing
// after it is taken: its characters without the line end, at most 256 of
// them. False at the end of input with nothing typed.
bool readAnswerLine(Handle keyboard, std::string& answer);

// The whole question, for a program that keeps no input of its own from
// `keyboard`: shown on `screen`, one line read and nothing after it, and
// for any answer but a yes (the end of input included) keptFileNote and a
// line end shown. True for a yes. (talven, which reads its keyboard in
// blocks and writes its screen through a buffer, asks through its own
// with the pieces above.)
bool askToReplace(std::string_view name, std::string_view hint, Handle keyboard, Handle screen);

// A name typed at a prompt. In cmd's world a file dragged into the window,
// and Explorer's "Copy as path", give the name in double quotes: one pair
// around the whole answer is dropped, with the blanks inside it. Elsewhere
// a double quote is a character of the name.
std::string_view nameInAnswer(std::string_view answer, CommandShell shell);

// `*` stands for any run of characters and `?` for one; every other
// character for itself. The caller folds letter case first where case is
// ignored.
template <class Char>
bool matchesWildcards(std::basic_string_view<Char> pattern, std::basic_string_view<Char> name) {
  size_t p = 0;
  size_t n = 0;
  size_t starAt = std::basic_string_view<Char>::npos;  // the last '*' met
  size_t resumeAt = 0;                                 // where that '*' matched up to
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == Char('*')) {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == Char('?') || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::basic_string_view<Char>::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == Char('*')) ++p;
  return p == pattern.size();
}

// A text's lines ended as the shell's own programs end them: each LF
// becomes messageLineEnd().
std::string withMessageLineEnds(std::string_view text);

// Where a name's last part begins: after its last slash or backslash, or
// after a drive's colon ("C:*.dat").
size_t lastPartStart(std::string_view name);

// Whether a file word is a pattern for the files of its folder: where cmd
// is the shell, which leaves wildcards to the program, its last part holds
// `*` or `?` and its folder part neither.
bool isWildcardWord(std::string_view word, CommandShell shell);

// The names a file word of a program that reads many files stands for.
// Where cmd is the shell, which leaves wildcards to the program, a word
// whose last part holds `*` or `?` stands for the files of its folder that
// match (matchingFiles), each written with the word's own folder part; a
// word that matches nothing, and every word elsewhere, stands for itself.
// True when the names appended are the files a pattern matched.
bool appendNamesOfFileWord(std::string_view word, CommandShell shell,
                           std::vector<std::string>& names);

// What a program says of a pattern that matched no file, after the
// pattern: the system's own words would call the name wrong.
inline constexpr std::string_view unmatchedPatternReason = "no file matches it";

}  // namespace talven::platform
