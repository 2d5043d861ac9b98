/*
 * Reads a command line against a table of options and positionals, and turns the same table into
 * help text. readCommandWords goes through the words once, left to right, with one Reading
 * carrying the position, the result and the last value taken from a following word. A fault is
 * noted without ending the walk, so a later help or version word still answers; required
 * positionals are checked once the words run out. commandAnswer then makes the outcome into text,
 * through commandHelp when help was asked for.
 */
#include "core/command_options.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/text_builder.h"

namespace talven {
namespace {

// The help's name column: two blanks of indent and 28 for the name.
constexpr std::size_t nameColumn = 30;

constexpr std::string_view helpTitle = "-h,--help";
constexpr std::string_view helpHelp = "Print this help message and exit";
constexpr std::string_view versionTitle = "-V,--version";
constexpr std::string_view versionHelp = "show the version and exit";

// A word's name: up to its '=' for a long option, the whole word otherwise.
std::string_view nameOf(std::string_view word) {
  return word.starts_with("--") ? word.substr(0, word.find('=')) : word;
}

std::optional<CommandOutcome> answerNamed(std::string_view name) {
  if (name == "-h" || name == "--help") return CommandOutcome::help;
  if (name == "-V" || name == "--version") return CommandOutcome::version;
  return std::nullopt;
}

std::optional<std::size_t> optionNamed(const CommandSyntax& syntax, std::string_view name) {
  for (std::size_t index = 0; index < syntax.options.size(); ++index) {
    const OptionSyntax& option = syntax.options[index];
    // A short form is exactly a dash and the letter, so `-n5` is no way to write `-n 5`; a letter
    // of 0 switches the form off.
    const bool shortForm =
        option.letter != 0 && name.size() == 2 && name[0] == '-' && name[1] == option.letter;
    if (name == option.name || shortForm) return index;
  }
  return std::nullopt;
}

// "isolated or none", "a, b or c".
std::string choiceList(std::span<const std::string_view> choices) {
  std::string text;
  for (std::size_t index = 0; index < choices.size(); ++index) {
    if (index > 0) text += index + 1 == choices.size() ? " or " : ", ";
    text += choices[index];
  }
  return text;
}

// The edits that turn one name into the other, a swap of two neighbours
// counted as one; counting stops past `limit`.
std::size_t editDistance(std::string_view from, std::string_view to, std::size_t limit) {
  // Each edit changes the length by one at most, so a larger difference in length settles the
  // answer before any row is built. The sizes are unsigned, hence the smaller is taken from the
  // larger.
  if ((from.size() > to.size() ? from.size() - to.size() : to.size() - from.size()) > limit) {
    return limit + 1;
  }
  // Three rows are enough: `row` is being filled for this line, `last` is the line above, and
  // `before` the one above that, which only a swap looks back to.
  std::vector<std::size_t> before(to.size() + 1), last(to.size() + 1), row(to.size() + 1);
  for (std::size_t column = 0; column <= to.size(); ++column) last[column] = column;
  for (std::size_t line = 1; line <= from.size(); ++line) {
    row[0] = line;
    for (std::size_t column = 1; column <= to.size(); ++column) {
      const std::size_t change = from[line - 1] == to[column - 1] ? 0 : 1;
      row[column] = std::min({last[column] + 1, row[column - 1] + 1, last[column - 1] + change});
      // From `--hlep` to `--help`, the crossed pair "le" and "el" costs one edit on top of the
      // result two lines and two columns back, where two plain changes would cost 2.
      if (line > 1 && column > 1 && from[line - 1] == to[column - 2] &&
          from[line - 2] == to[column - 1]) {
        row[column] = std::min(row[column], before[column - 2] + 1);
      }
    }
    // The rows move up by swapping: `last` becomes `before`, the finished row becomes `last`, and
    // the oldest storage becomes the row to overwrite. That is why the answer is read from `last`.
    before.swap(last);
    last.swap(row);
  }
  return last[to.size()];
}

// The long option a misspelt one most likely meant: within two edits, and
// fewer than half its letters.
std::string_view nearestOption(const CommandSyntax& syntax, std::string_view name) {
  std::string_view nearest;
  std::size_t best = 3;
  const auto consider = [&](std::string_view candidate) {
    const std::size_t distance = editDistance(name, candidate, 2);
    // The 2 taken off is the leading "--": `--help` has four letters, so one edit passes (2 < 4)
    // and two do not (4 < 4). A tie keeps the earlier candidate. The subtraction is unsigned, so a
    // name needs two characters at least.
    if (distance < best && 2 * distance < candidate.size() - 2) {
      best = distance;
      nearest = candidate;
    }
  };
  consider("--help");
  for (const OptionSyntax& option : syntax.options) consider(option.name);
  consider("--version");
  return nearest;
}

// The words read so far; only the first fault is kept.
struct Reading {
  const CommandSyntax& syntax;
  std::span<const char* const> words;
  std::size_t next = 0;  // the word to read
  CommandWords result;
  std::string_view lastTakenOption;  // the last option that took the next word as its value
  std::string_view lastTakenValue;

  void fault(std::string text) {
    if (result.fault.empty()) result.fault = std::move(text);
  }
  void unexpected(std::string_view word) {
    std::string text = "The following argument was not expected: " + std::string(word);
    const std::string_view nearest =
        word.starts_with("--") ? nearestOption(syntax, nameOf(word)) : std::string_view{};
    if (!nearest.empty()) appendParts(text, " (did you mean ", nearest, "?)");
    fault(std::move(text));
  }
};

std::size_t positionalCapacity(const CommandSyntax& syntax) {
  for (const PositionalSyntax& positional : syntax.positionals) {
    if (positional.many) return SIZE_MAX;
  }
  return syntax.positionals.size();
}

void takePositional(Reading& reading, std::string_view word) {
  if (reading.result.positionals.size() >= positionalCapacity(reading.syntax)) {
    reading.unexpected(word);
    return;
  }
  reading.result.positionals.push_back(word);
}

// The value of an option that takes one: after its '=', or the next word.
std::optional<std::string_view> valueOf(Reading& reading, std::string_view word,
                                        std::string_view name) {
  // The name is shorter than the word only where nameOf cut at an '='. For `--station=` the rest
  // is empty, which is a value, not a missing one; takeOption reports it as empty.
  if (name.size() < word.size()) return word.substr(name.size() + 1);
  if (reading.next >= reading.words.size()) return std::nullopt;
  reading.lastTakenOption = name;
  // Moving `next` on keeps the main loop from reading the word again, so `--station --help` takes
  // `--help` as the value and shows no help.
  reading.lastTakenValue = reading.words[reading.next++];
  return reading.lastTakenValue;
}

void takeOption(Reading& reading, std::size_t index, std::string_view word, std::string_view name) {
  const OptionSyntax& option = reading.syntax.options[index];
  OptionWords& given = reading.result.options[index];
  const std::string title(option.name);
  if (option.valueName.empty()) {
    if (name.size() < word.size()) reading.fault(title + ": takes no value");
    given.given = true;
    return;
  }
  const std::optional<std::string_view> value = valueOf(reading, word, name);
  if (!value) {
    reading.fault(title + ": a value (" + std::string(option.valueName) + ") is missing");
  } else if (value->empty()) {
    reading.fault(title + ": its value (" + std::string(option.valueName) + ") is empty");
  } else if (given.given && !option.repeatable) {
    reading.fault(title + ": given more than once");
  } else if (!option.choices.empty() && std::find(option.choices.begin(), option.choices.end(),
                                                  *value) == option.choices.end()) {
    reading.fault(title + ": '" + std::string(*value) + "' is not " + choiceList(option.choices));
  }
  // Set after the checks, as the test for a second use reads what an earlier word left here. A
  // repeatable option keeps its latest value in `value` and the whole run in `values`.
  given.given = true;
  if (value) given.value = *value;
  if (value && option.repeatable) given.values.push_back(*value);
}

void checkRequiredPositionals(Reading& reading) {
  // Words fill the table from its start, a `many` entry counting as one here. With INPUT and
  // OUTPUT required and one word given, the loop starts at 1 and finds OUTPUT missing.
  for (std::size_t index = reading.result.positionals.size();
       index < reading.syntax.positionals.size(); ++index) {
    if (!reading.syntax.positionals[index].required) continue;
    const std::string_view missing = reading.syntax.positionals[index].name;
    if (reading.lastTakenOption.empty()) {
      reading.fault(std::string(missing) + " is required");
      continue;
    }
    // The likelier slip is an option's value left out, the file after it
    // taken in its place.
    const std::optional<std::size_t> option = optionNamed(reading.syntax, reading.lastTakenOption);
    // The option is there to dereference: its name was set only after the main loop had found it
    // in this table. It is the name as typed, so `-s` is shown as `-s`.
    std::string text;
    appendParts(text, reading.lastTakenOption, ": a value (",
                reading.syntax.options[*option].valueName, ") is missing: it took ",
                reading.lastTakenValue, ", which leaves ", missing, " missing");
    reading.fault(std::move(text));
  }
}

void appendHelpLine(std::string& text, std::string_view title, std::string_view help) {
  const std::size_t start = text.size();
  text += "  ";
  text += title;
  // A title of 27 characters makes 29 with the indent and leaves one blank before the help; one of
  // 28 reaches 30 and sends the help to the next line, so the two cannot touch.
  if (text.size() - start >= nameColumn) {
    text += '\n';
    appendBlanks(text, nameColumn);
  } else {
    appendBlanks(text, nameColumn - (text.size() - start));
  }
  for (const char character : help) {
    text += character;
    if (character == '\n') appendBlanks(text, nameColumn);
  }
  text += '\n';
}

std::string positionalTitle(const PositionalSyntax& positional) {
  std::string title(positional.name);
  if (positional.many) title += " ...";
  if (positional.required) title += " REQUIRED";
  return title;
}

std::string optionTitle(const OptionSyntax& option) {
  std::string title;
  if (option.letter != 0) title = std::string{'-', option.letter, ','};
  title += option.name;
  if (!option.valueName.empty()) {
    title += ' ';
    title += option.valueName;
  }
  if (!option.choices.empty()) {
    title += ":{";
    for (const std::string_view choice : option.choices) {
      if (title.back() != '{') title += ',';
      title += choice;
    }
    title += '}';
  }
  return title;
}

void appendUsage(std::string& text, const CommandSyntax& syntax) {
  text += "Usage: ";
  text += syntax.program;
  text += " [OPTIONS]";
  for (const PositionalSyntax& positional : syntax.positionals) {
    text += positional.required ? " " : " [";
    text += positional.name;
    if (positional.many) text += "...";
    if (!positional.required) text += ']';
  }
  text += '\n';
}

}  // namespace

CommandWords readCommandWords(const CommandSyntax& syntax, std::span<const char* const> words,
                              platform::CommandShell shell) {
  Reading reading{syntax, words, 0, {}, {}, {}};
  reading.result.options.resize(syntax.options.size());
  if (words.size() == 1 && std::string_view(words[0]) == "/?" &&
      shell == platform::CommandShell::windowsCmd) {
    reading.result.outcome = CommandOutcome::help;
    return reading.result;
  }
  bool optionsEnded = false;
  while (reading.next < words.size()) {
    const std::string_view word = words[reading.next++];
    // Tested first so that after `--` even `--help` is a positional. A lone `-` would otherwise
    // count as an option.
    if (optionsEnded || word == "-" || !word.starts_with('-')) {
      takePositional(reading, word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (const std::optional<CommandOutcome> answer = answerNamed(nameOf(word))) {
      // Returns at once: the rest is not read and the outcome is not turned to wrong, even when an
      // earlier word left a fault in the result. These names are tried before the table, so an
      // entry cannot take them over.
      reading.result.outcome = *answer;
      return reading.result;
    } else if (const std::optional<std::size_t> index = optionNamed(syntax, nameOf(word))) {
      takeOption(reading, *index, word, nameOf(word));
    } else {
      reading.unexpected(word);
    }
  }
  // Last, so that a fault in the words themselves is kept ahead of a missing positional.
  checkRequiredPositionals(reading);
  if (!reading.result.fault.empty()) reading.result.outcome = CommandOutcome::wrong;
  return reading.result;
}

std::string commandHelp(const CommandSyntax& syntax) {
  std::string text(syntax.description);
  // The description ends its own last line, so this LF makes the blank line before the usage.
  text += '\n';
  appendUsage(text, syntax);
  text += '\n';
  if (!syntax.positionals.empty()) {
    text += "Positionals:\n";
    for (const PositionalSyntax& positional : syntax.positionals) {
      appendHelpLine(text, positionalTitle(positional), positional.help);
    }
    text += '\n';
  }
  text += "Options:\n";
  appendHelpLine(text, helpTitle, helpHelp);
  for (const OptionSyntax& option : syntax.options) {
    appendHelpLine(text, optionTitle(option), option.help);
  }
  appendHelpLine(text, versionTitle, versionHelp);
  text += '\n';
  return text;
}

std::string commandAnswer(const CommandSyntax& syntax, const CommandWords& words) {
  switch (words.outcome) {
    case CommandOutcome::help: return commandHelp(syntax);
    case CommandOutcome::version: return std::string(syntax.versionLine) + '\n';
    case CommandOutcome::wrong: {
      std::string text;
      appendParts(text, syntax.program, ": ", words.fault, "\nRun ", syntax.program,
                  " --help for the options.\n");
      return text;
    }
    case CommandOutcome::run: break;
  }
  return {};
}

}  // namespace talven
