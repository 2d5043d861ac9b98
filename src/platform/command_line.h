// The command-line words after the program's name.
//
// Where the system hands the program a whole command line, the program
// splits it itself: blanks and tabs separate words, the text ends at a CR
// or a NUL, double quotes enclose blanks, and backslashes count only before
// a double quote (2n backslashes and a quote give n backslashes and a quote
// that opens or closes; 2n+1 give n backslashes and a literal quote). The
// program's name is skipped first: it ends at the first blank or tab
// outside quotes, each quote turning quoting on or off, with no escapes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talven {

// The words point into `characters`, so the words are moved, never copied:
// a copy's words would point into the original, and a move keeps the
// characters where they are.
struct CommandLineWords {
  std::vector<char> characters;    // every word's characters, each followed by a NUL
  std::vector<const char*> words;  // the start of each word in `characters`
  int count() const { return static_cast<int>(words.size()); }

  CommandLineWords() = default;
  CommandLineWords(const CommandLineWords&) = delete;
  CommandLineWords& operator=(const CommandLineWords&) = delete;
  CommandLineWords(CommandLineWords&&) = default;
  CommandLineWords& operator=(CommandLineWords&&) = default;
};

// The text after the program's name in a whole command line.
std::string_view textAfterProgramName(std::string_view commandLine);

// Splits the text after the program's name into its words.
CommandLineWords splitCommandLine(std::string_view text);

// A word written so that splitCommandLine gives it back whole: in double
// quotes, with the backslashes before a quote, and those at its end,
// doubled, and a quote of its own after a backslash. For the command line
// of a program this one starts.
std::string quotedWord(std::string_view word);

// The words as this system gives them: split by the program from the whole
// command line, or argv's words after the program's name as they are.
CommandLineWords commandLineWords(int argc, const char* const* argv);

}  // namespace talven
