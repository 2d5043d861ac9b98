// Each companion's --help and its manual page name the same options, each
// with the same value word or none, and the same positionals: the manual's
// synopsis and its OPTIONS section against the table the program prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "install/build_tree.h"
#include "support/program_runner.h"

namespace talven {
namespace {

using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::sourceDir;

// An option's name and its value word, lower case ("" for a flag); a value
// of choices is written a|b, as the manual writes it.
using OptionWords = std::map<std::string, std::string>;

std::string lowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// A manual page's lines as text: the macro at a line's start, quotes, font
// changes and the escapes that only steer hyphenation or spacing dropped.
std::string plainLine(std::string line) {
  if (line.starts_with('.')) {
    const size_t blank = line.find(' ');
    line = blank == std::string::npos ? "" : line.substr(blank + 1);
  }
  std::string plain;
  for (size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '"') continue;
    if (line[at] != '\\' || at + 1 == line.size()) {
      plain += line[at];
      continue;
    }
    const char escaped = line[++at];
    if (escaped == '-') plain += '-';
    if (escaped == 'f') ++at;  // \fB, \fR, \fI
    if (escaped == '|' || escaped == '&' || escaped == '%') continue;
  }
  return plain;
}

// The lines of a manual page's section, from its .SH to the next.
std::vector<std::string> sectionLines(const std::string& page, const std::string& title) {
  std::istringstream lines(page);
  std::vector<std::string> section;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + title;
      continue;
    }
    if (inside) section.push_back(line);
  }
  return section;
}

bool isValueWord(const std::vector<std::string>& words, size_t at) {
  return at < words.size() && words[at].find_first_of("[]()|-") != 0;
}

// An option word and its value, the words after it that are one (a value
// of choices "isolated | short | none" five); the number of those words.
size_t takeOption(const std::vector<std::string>& words, size_t at, OptionWords& options) {
  const std::string& word = words[at];
  if (!word.starts_with("--") || word == "--help" || word == "--version" || word == "--") return 0;
  std::string value;
  size_t taken = 0;
  if (isValueWord(words, at + 1)) {
    value = words[at + 1];
    taken = 1;
    while (at + taken + 1 < words.size() && words[at + taken + 1] == "|" &&
           isValueWord(words, at + taken + 2)) {
      value += "|" + words[at + taken + 2];
      taken += 2;
    }
  }
  options[word] = lowerCase(value);
  return taken;
}

// The synopsis's first form (before .br): its options, and its other words.
OptionWords synopsisOptions(const std::string& page, std::vector<std::string>& others) {
  std::string text;
  for (const std::string& line : sectionLines(page, "SYNOPSIS")) {
    if (line == ".br") break;
    text += plainLine(line) + " ";
  }
  for (const char bracket : {'[', ']', '(', ')'}) {
    for (size_t at = 0; (at = text.find(bracket, at)) != std::string::npos; at += 3) {
      text.replace(at, 1, std::string(" ") + bracket + " ");
    }
  }
  const std::vector<std::string> words = wordsOf(text);
  OptionWords options;
  for (size_t at = 0; at < words.size(); ++at) {
    if (words[at].starts_with("--")) {
      at += takeOption(words, at, options);
    } else if (std::isalpha(static_cast<unsigned char>(words[at][0])) != 0) {
      others.push_back(words[at]);
    }
  }
  return options;
}

// The OPTIONS section's entries: the line after each .TP.
OptionWords manualOptions(const std::string& page) {
  OptionWords options;
  const std::vector<std::string> lines = sectionLines(page, "OPTIONS");
  for (size_t at = 0; at + 1 < lines.size(); ++at) {
    if (lines[at] != ".TP") continue;
    const std::vector<std::string> words = wordsOf(plainLine(lines[at + 1]));
    if (!words.empty()) takeOption(words, 0, options);
  }
  return options;
}

// The help's table: "  --threshold N   the percentage ..." under
// "Options:", and the positionals' names under "Positionals:", lower case.
OptionWords helpOptions(const std::string& help, std::vector<std::string>& positionals) {
  OptionWords options;
  std::istringstream lines(help);
  std::string part;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  ")) {
      part = line;
      continue;
    }
    std::vector<std::string> words = wordsOf(line);
    if (part == "Positionals:") positionals.push_back(lowerCase(words[0]));
    if (part != "Options:" || !words[0].starts_with("--")) continue;
    // MODE:{isolated,none} is the manual's isolated | none.
    if (words.size() > 1 && words[1].find(":{") != std::string::npos) {
      std::string choices = words[1].substr(words[1].find(":{") + 2);
      choices.pop_back();
      std::ranges::replace(choices, ',', '|');
      words[1] = choices;
    }
    const bool valued = words.size() > 1 && std::isupper(static_cast<unsigned char>(words[1][0]));
    options[words[0]] =
        valued || words[1].find('|') != std::string::npos ? lowerCase(words[1]) : "";
  }
  return options;
}

TEST(ManualPages, NameTheOptionsAndPositionalsOfTheirProgramsHelp) {
  for (const std::string program :
       {"check/talven-check", "fill/talven-fill", "import/talven-import"}) {
    const std::string name = program.substr(program.find('/') + 1);
    SCOPED_TRACE(name);
    RunOptions options;
    testing::startCommand(testing::companionUnderTest(program), {"--help"}, options.executable,
                          options.arguments);
    const testing::RunResult help = runProgram(options);
    ASSERT_EQ(help.exitStatus, 0);
    std::vector<std::string> positionals;
    const OptionWords helped = helpOptions(help.standardOutput, positionals);
    ASSERT_GE(helped.size(), 5u);

    const std::string page = readFile(sourceDir + "/doc/" + name + ".1");
    std::vector<std::string> synopsisWords;
    EXPECT_EQ(synopsisOptions(page, synopsisWords), helped) << "the synopsis";
    EXPECT_EQ(manualOptions(page), helped) << "the OPTIONS section";
    std::vector<std::string> named;
    for (const std::string& word : synopsisWords) {
      if (word != name) named.push_back(word);
    }
    EXPECT_EQ(named, positionals) << "the synopsis's positionals";
  }
}

}  // namespace
}  // namespace talven
