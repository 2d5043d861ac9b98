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

// The words read so far; only the first fault is kept.
struct Reading {
  const CommandSyntax& syntax;
  std::span<const char* const> words;
  std::size_t next = 0;  // the word to read
  CommandWords result;

  void fault(std::string text) {
    if (result.fault.empty()) result.fault = std::move(text);
  }
  void unexpected(std::string_view word) {
    fault("The following argument was not expected: " + std::string(word));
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
  if (name.size() < word.size()) return word.substr(name.size() + 1);
  if (reading.next < reading.words.size()) return std::string_view(reading.words[reading.next++]);
  return std::nullopt;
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
  } else if (given.given) {
    reading.fault(title + ": given more than once");
  } else if (!option.choices.empty() && std::find(option.choices.begin(), option.choices.end(),
                                                  *value) == option.choices.end()) {
    reading.fault(title + ": '" + std::string(*value) + "' is not " + choiceList(option.choices));
  }
  given.given = true;
  if (value) given.value = *value;
}

void checkRequiredPositionals(Reading& reading) {
  for (std::size_t index = reading.result.positionals.size();
       index < reading.syntax.positionals.size(); ++index) {
    if (reading.syntax.positionals[index].required) {
      reading.fault(std::string(reading.syntax.positionals[index].name) + " is required");
    }
  }
}

void appendHelpLine(std::string& text, std::string_view title, std::string_view help) {
  const std::size_t start = text.size();
  text += "  ";
  text += title;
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
  Reading reading{syntax, words, 0, {}};
  reading.result.options.resize(syntax.options.size());
  if (words.size() == 1 && std::string_view(words[0]) == "/?" &&
      shell == platform::CommandShell::windowsCmd) {
    reading.result.outcome = CommandOutcome::help;
    return reading.result;
  }
  bool optionsEnded = false;
  while (reading.next < words.size()) {
    const std::string_view word = words[reading.next++];
    if (optionsEnded || word == "-" || !word.starts_with('-')) {
      takePositional(reading, word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (const std::optional<CommandOutcome> answer = answerNamed(nameOf(word))) {
      reading.result.outcome = *answer;
      return reading.result;
    } else if (const std::optional<std::size_t> index = optionNamed(syntax, nameOf(word))) {
      takeOption(reading, *index, word, nameOf(word));
    } else {
      reading.unexpected(word);
    }
  }
  checkRequiredPositionals(reading);
  if (!reading.result.fault.empty()) reading.result.outcome = CommandOutcome::wrong;
  return reading.result;
}

std::string commandHelp(const CommandSyntax& syntax) {
  std::string text(syntax.description);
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
