// The words of a command line read against a table, and the help the
// table gives.
#include "core/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talven {
namespace {

using platform::CommandShell;

// Both positionals are required and neither is many, so exactly two words fit: one word leaves
// OUTPUT missing and a third word is not expected.
constexpr PositionalSyntax twoFiles[] = {
    {.name = "INPUT", .help = "read", .many = false, .required = true},
    {.name = "OUTPUT", .help = "written", .many = false, .required = true},
};
constexpr PositionalSyntax manyFiles[] = {
    {.name = "FILE", .help = "read", .many = true, .required = true},
};
// The only values --fill accepts; a fault joins them with "or", as in "'all' is not isolated or
// none".
constexpr std::string_view modes[] = {"isolated", "none"};
// The order matters: shown() pairs this table with the options read by index, so an outcome lists
// them in this order and not as typed: "-l log.csv --fill=none" shows as "--fill=none
// --log=log.csv". Only --log has a letter of its own.
constexpr OptionSyntax options[] = {
    valueOption("--station", "N", "the station"),
    valueOption("--fill", "MODE", "how", modes),
    flagOption("--all", "every entry"),
    {.name = "--log", .letter = 'l', .valueName = "PATH", .help = "the log", .choices = {}},
    repeatableOption("--from", "FILE", "one of many"),
};

// The span refers to the caller's array, so that array must live as long as the syntax; the ones
// passed in these tests are all static.
constexpr CommandSyntax syntaxOf(std::span<const PositionalSyntax> positionals) {
  return {.program = "prog",
          .description = "prog does it.",
          .versionLine = "prog 2.0",
          .positionals = positionals,
          .options = options};
}

// The outcome in one line: "run: WORD...; --NAME=VALUE..." with a flag
// as its name alone, "wrong: FAULT", "help" or "version".
std::string shown(const CommandWords& words) {
  // Help, version and a fault return at once; only a run goes on to have its words and options
  // listed.
  switch (words.outcome) {
    case CommandOutcome::help: return "help";
    case CommandOutcome::version: return "version";
    case CommandOutcome::wrong: {
      std::string text = "wrong: ";
      text += words.fault;
      return text;
    }
    case CommandOutcome::run: break;
  }
  std::string text = "run:";
  for (const std::string_view word : words.positionals) {
    text += ' ';
    text += word;
  }
  text += ";";
  // The options read stand at the same indexes as the table, so this works only for a syntax built
  // on options, as syntaxOf() builds it.
  for (std::size_t index = 0; index < words.options.size(); ++index) {
    if (!words.options[index].given) continue;
    text += ' ';
    text += options[index].name;
    // An empty valueName marks a flag, which has no value to show.
    if (options[index].valueName.empty()) continue;
    text += '=';
    text += words.options[index].value;
    // A repeatable option shows its single value first, then the whole list: "--from a --from=b"
    // gives "--from=b|a|b", where value holds the last one given and values holds both in order.
    if (!options[index].repeatable) continue;
    for (const std::string_view value : words.options[index].values) {
      text += '|';
      text += value;
    }
  }
  return text;
}

// The words leave out the program's name. The shell defaults to posixShell, where "/?" is a word
// like any other.
std::string read(const CommandSyntax& syntax, const std::vector<const char*>& words,
                 CommandShell shell = CommandShell::posixShell) {
  return shown(readCommandWords(syntax, words, shell));
}

// Options and positionals may mix in any order. The first fault from the left is the one reported:
// "--all=1 --fill x" complains of --all. Help or version beats any fault, even one before it, and
// of those two the first given wins.
TEST(CommandOptions, ReadsEachKindOfWordAndReportsTheFirstFault) {
  struct Case {
    std::vector<const char*> words;
    std::string outcome;
  };
  // The faulty word is quoted whole, its "=1" included, and a name is suggested only when one is
  // close: "--hlep" gets --help, while "--xyz" and "-all" get none.
  const std::string unexpected = "wrong: The following argument was not expected: ";
  // An option that needs a value takes the next word whatever it looks like, so "--station -h
  // --log --" is two values and neither help nor the end of the options. When that leaves a
  // positional missing, the fault names the word taken: in "--station in out", "in" becomes the
  // value, "out" becomes INPUT, and OUTPUT is missing.
  const Case cases[] = {
      {{"in", "out"}, "run: in out;"},
      {{"--station", "-9999", "in", "out"}, "run: in out; --station=-9999"},
      {{"in", "--station=14735", "out"}, "run: in out; --station=14735"},
      {{"--station=", "in", "out"}, "wrong: --station: its value (N) is empty"},
      {{"--log", "", "in", "out"}, "wrong: --log: its value (PATH) is empty"},
      {{"--statoin=1", "in", "out"}, unexpected + "--statoin=1 (did you mean --station?)"},
      {{"--stations", "1", "in", "out"}, unexpected + "--stations (did you mean --station?)"},
      {{"--hlep", "in", "out"}, unexpected + "--hlep (did you mean --help?)"},
      {{"--al", "in", "out"}, unexpected + "--al (did you mean --all?)"},
      {{"--fil", "in", "out"}, unexpected + "--fil (did you mean --fill?)"},
      {{"--xyz", "in", "out"}, unexpected + "--xyz"},
      {{"--station", "in", "out"},
       "wrong: --station: a value (N) is missing: it took in, which "
       "leaves OUTPUT missing"},
      {{"in", "-l", "out"},
       "wrong: -l: a value (PATH) is missing: it took out, which leaves "
       "OUTPUT missing"},
      {{"--station", "-h", "--log", "--", "in", "out"}, "run: in out; --station=-h --log=--"},
      {{"-l", "log.csv", "--fill=none", "in", "out"}, "run: in out; --fill=none --log=log.csv"},
      {{"--all", "in", "--all", "out"}, "run: in out; --all"},
      {{"-", "out"}, "run: - out;"},
      {{"--", "-h", "--all"}, "run: -h --all;"},
      {{}, "wrong: INPUT is required"},
      {{"in"}, "wrong: OUTPUT is required"},
      {{"in", "out", "more", "again"}, unexpected + "more"},
      {{"--", "in", "out", "-V"}, unexpected + "-V"},
      {{"--bogus=1", "in", "out"}, unexpected + "--bogus=1"},
      {{"-x", "in", "out"}, unexpected + "-x"},
      {{"-all", "in", "out"}, unexpected + "-all"},
      {{"-lx", "in", "out"}, unexpected + "-lx"},
      {{"in", "out", "--station"}, "wrong: --station: a value (N) is missing"},
      {{"--station"}, "wrong: --station: a value (N) is missing"},
      {{"--station", "1", "--station=1", "in", "out"}, "wrong: --station: given more than once"},
      {{"--from", "a", "in", "--from=b", "out"}, "run: in out; --from=b|a|b"},
      {{"--from", "a", "--from=", "in", "out"}, "wrong: --from: its value (FILE) is empty"},
      {{"--all=3", "in", "out"}, "wrong: --all: takes no value"},
      {{"--all=", "in", "out"}, "wrong: --all: takes no value"},
      {{"--fill", "all", "in", "out"}, "wrong: --fill: 'all' is not isolated or none"},
      {{"--all=1", "--fill", "x", "in", "out", "more"}, "wrong: --all: takes no value"},
      {{"--bogus", "--version", "-h"}, "version"},
      {{"in", "out", "more", "-h", "-V"}, "help"},
      {{"--help=3"}, "help"},
      {{"/?"}, "wrong: OUTPUT is required"},
  };
  for (const Case& c : cases) {
    std::string words;
    // Joined only to name the failing case in the test's output.
    for (const char* word : c.words) words += std::string(" ") + word;
    EXPECT_EQ(read(syntaxOf(twoFiles), c.words), c.outcome) << words;
  }
}

TEST(CommandOptions, AManyPositionalTakesEveryWordLeft) {
  // The first --all is the flag; the one after "--" is a word, as is the lone "-".
  EXPECT_EQ(read(syntaxOf(manyFiles), {"a", "--all", "-", "--", "--all"}), "run: a - --all; --all");
  // An option does not count towards a required positional.
  EXPECT_EQ(read(syntaxOf(manyFiles), {"--all"}), "wrong: FILE is required");
}

// INPUT... OUTPUT: the last word is OUTPUT, every word before it an input.
TEST(CommandOptions, AManyPositionalLeavesTheLastWordToThePositionalAfterIt) {
  static constexpr PositionalSyntax inputsThenOutput[] = {
      {.name = "INPUT", .help = "read", .many = true, .required = true},
      {.name = "OUTPUT", .help = "written", .many = false, .required = true},
  };
  const CommandSyntax syntax = syntaxOf(inputsThenOutput);
  EXPECT_EQ(read(syntax, {"a", "b", "--all", "out"}), "run: a b out; --all");
  // A lone word goes to INPUT, so OUTPUT is the one missing; with no words at all, the fault names
  // the first required positional.
  EXPECT_EQ(read(syntax, {"a"}), "wrong: OUTPUT is required");
  EXPECT_EQ(read(syntax, {}), "wrong: INPUT is required");
  EXPECT_NE(commandHelp(syntax).find("Usage: prog [OPTIONS] INPUT... OUTPUT\n"), std::string::npos);
}

TEST(CommandOptions, SlashQuestionMarkAloneIsTheHelpInCmdOnly) {
  EXPECT_EQ(read(syntaxOf(twoFiles), {"/?"}, CommandShell::windowsCmd), "help");
  EXPECT_EQ(read(syntaxOf(twoFiles), {"/?", "out"}, CommandShell::windowsCmd), "run: /? out;");
  // One word is enough for manyFiles, so in the POSIX shell "/?" runs as a file name.
  EXPECT_EQ(read(syntaxOf(manyFiles), {"/?"}), "run: /?;");
}

TEST(CommandOptions, TheAnswerIsTheHelpTheVersionLineOrTheFaultWithTheWayToTheHelp) {
  const CommandSyntax syntax = syntaxOf(twoFiles);
  // Reads and answers in one step, as a program would before doing its work.
  const auto answer = [&syntax](const std::vector<const char*>& words) {
    return commandAnswer(syntax, readCommandWords(syntax, words, CommandShell::posixShell));
  };
  EXPECT_EQ(answer({"-V"}), "prog 2.0\n");
  EXPECT_EQ(answer({"-h"}), commandHelp(syntax));
  EXPECT_EQ(answer({"in"}), "prog: OUTPUT is required\nRun prog --help for the options.\n");
  // An empty answer means there is nothing to print and the program should run.
  EXPECT_EQ(answer({"in", "out"}), "");
}

// A name of 28 characters or more puts its help on the next line, and a
// help of several lines keeps the column.
TEST(CommandOptions, TheHelpListsEveryEntryInItsColumn) {
  static constexpr PositionalSyntax positionals[] = {
      {.name = "FILE", .help = "read", .many = true, .required = true},
  };
  static constexpr std::string_view choices[] = {"a", "b", "c"};
  // The last two titles, value name included, are 28 and 27 characters long, one on either side of
  // the limit. Titles are padded to 28 after an indent of two, so the longer has no room for a
  // space before its help and the shorter has exactly one.
  static constexpr OptionSyntax entries[] = {
      flagOption("--all", "every entry\nof every list"),
      valueOption("--mode", "M", "how", choices),
      {.name = "--log", .letter = 'l', .valueName = "PATH", .help = "the log", .choices = {}},
      valueOption("--a-title-of-28-characters", "N", "wide"),
      valueOption("--a-title-of-27-character", "N", "just fits"),
  };
  const CommandSyntax syntax{.program = "prog",
                             .description = "prog does it.\n\nExit status: 0.",
                             .versionLine = "prog 2.0",
                             .positionals = positionals,
                             .options = entries};
  // The -h and -V entries are not in the table: the help adds them itself, first and last. Choices
  // follow the value name in braces, and a letter comes before its long name.
  EXPECT_EQ(commandHelp(syntax), "prog does it.\n"
                                 "\n"
                                 "Exit status: 0.\n"
                                 "Usage: prog [OPTIONS] FILE...\n"
                                 "\n"
                                 "Positionals:\n"
                                 "  FILE ... REQUIRED           read\n"
                                 "\n"
                                 "Options:\n"
                                 "  -h,--help                   Print this help message and exit\n"
                                 "  --all                       every entry\n"
                                 "                              of every list\n"
                                 "  --mode M:{a,b,c}            how\n"
                                 "  -l,--log PATH               the log\n"
                                 "  --a-title-of-28-characters N\n"
                                 "                              wide\n"
                                 "  --a-title-of-27-character N just fits\n"
                                 "  -V,--version                show the version and exit\n"
                                 "\n");
}

}  // namespace
}  // namespace talven
