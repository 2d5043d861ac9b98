// Splitting a whole command line into words.
#include "platform/command_line.h"

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace talven {
namespace {

// Blanks and tabs separate words.
bool separatesWords(char c) { return c == ' ' || c == '\t'; }

// The text up to its first CR or NUL; nothing after it belongs to the line.
std::string_view beforeLineEnd(std::string_view text) {
  const size_t end = text.find_first_of(std::string_view("\r\0", 2));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

struct Splitter {
  std::string_view text;   // what is left to split
  std::vector<char>& out;  // the words' characters
  bool quoted = false;     // inside a quoted stretch

  void takeBackslashes() {
    size_t run = 0;
    while (run < text.size() && text[run] == '\\') ++run;
    const bool beforeQuote = run < text.size() && text[run] == '"';
    out.insert(out.end(), beforeQuote ? run / 2 : run, '\\');
    text.remove_prefix(run);
    if (beforeQuote && run % 2 == 1) {
      out.push_back('"');
      text.remove_prefix(1);
    }
  }

  // Takes one word; false when only blanks were left.
  bool takeWord() {
    while (!text.empty() && separatesWords(text.front())) text.remove_prefix(1);
    if (text.empty()) return false;
    while (!text.empty() && (quoted || !separatesWords(text.front()))) {
      const char c = text.front();
      if (c == '\\') {
        takeBackslashes();
        continue;
      }
      if (c == '"') {
        quoted = !quoted;
      } else {
        out.push_back(c);
      }
      text.remove_prefix(1);
    }
    out.push_back('\0');
    return true;
  }
};

}  // namespace

std::string_view textAfterProgramName(std::string_view commandLine) {
  // The C runtime's rule for the program's name: it ends at the first blank
  // or tab outside quotes, each quote turning quoting on or off, and a
  // backslash is an ordinary character ("%~dp0"talven.exe in a .bat file).
  commandLine = beforeLineEnd(commandLine);
  bool quoted = false;
  size_t end = 0;
  for (; end < commandLine.size() && (quoted || !separatesWords(commandLine[end])); ++end) {
    if (commandLine[end] == '"') quoted = !quoted;
  }
  return commandLine.substr(end);
}

CommandLineWords splitCommandLine(std::string_view text) {
  CommandLineWords split;
  text = beforeLineEnd(text);
  split.characters.reserve(text.size() + 1);
  std::vector<size_t> starts;
  Splitter splitter{text, split.characters};
  for (;;) {
    const size_t start = split.characters.size();
    if (!splitter.takeWord()) break;
    starts.push_back(start);
  }
  for (const size_t start : starts) split.words.push_back(split.characters.data() + start);
  return split;
}

std::string quotedWord(std::string_view word) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and the quote escaped.
    const size_t written = c == '"' ? 2 * backslashes + 1 : backslashes;
    quoted.append(written, '\\');
    quoted += c;
    backslashes = 0;
  }
  // The closing quote follows: the backslashes before it are doubled too.
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

CommandLineWords commandLineWords(int argc, const char* const* argv) {
  std::string whole;
  if (platform::wholeCommandLine(whole)) return splitCommandLine(textAfterProgramName(whole));
  CommandLineWords given;
  for (int index = 1; index < argc; ++index) given.words.push_back(argv[index]);
  return given;
}

}  // namespace talven
