// The words of a companion program's command line, read against the
// program's own table of positionals and options, and the help that the
// same table gives. Every companion program reads its words this way.
//
// `--name VALUE` and `--name=VALUE` give an option its value; an option
// that takes a value takes the next word whatever it is (`--station
// -9999`). `--` ends the options, `-` is a positional. `-h`/`--help` and
// `-V`/`--version` answer wherever they stand before `--`, the first of
// them winning over anything else the words hold. Otherwise the first
// fault in the words is the one reported: a word no entry names (with the
// option it most likely meant), a value missing, empty, refused or given
// twice, a flag given a value, then a required positional that is missing
// (said as the value missing of the last option that took the next word,
// when one did: `--threshold obs.dat` has forgotten the percentage).
//
// Nothing here writes: the outcome is a value, and what it means (where
// the text goes, which exit status) is the program's to decide.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talven {

struct PositionalSyntax {
  std::string_view name;  // as the help and the messages show it: "INPUT"
  std::string_view help;
  // Takes every word the positionals after it leave; one of the table's
  // positionals at most.
  bool many = false;
  bool required = true;
};

struct OptionSyntax {
  std::string_view name;       // "--station"
  char letter = 0;             // the short form's letter, 0 for none
  std::string_view valueName;  // "N"; empty for a flag, which takes no value
  std::string_view help;
  std::span<const std::string_view> choices = {};  // the values allowed; empty: any
  bool repeatable = false;                         // may be given again, each value kept in order
};

// An option with no value, and one that takes a value of the name shown
// in the help, any value or one of `choices`.
constexpr OptionSyntax flagOption(std::string_view name, std::string_view help) {
  return {name, 0, {}, help, {}};
}
constexpr OptionSyntax valueOption(std::string_view name, std::string_view valueName,
                                   std::string_view help,
                                   std::span<const std::string_view> choices = {}) {
  return {name, 0, valueName, help, choices};
}
constexpr OptionSyntax repeatableOption(std::string_view name, std::string_view valueName,
                                        std::string_view help) {
  return {name, 0, valueName, help, {}, true};
}

struct CommandSyntax {
  std::string_view program;      // "talven-fill"
  std::string_view description;  // the help's opening paragraphs, lines ending in LF
  std::string_view versionLine =
      {};  // "talven-fill 1.2.0" (the companions' readProgramWords makes it)
  std::span<const PositionalSyntax> positionals;
  std::span<const OptionSyntax> options;
};

enum class CommandOutcome : std::uint8_t { run, help, version, wrong };

// What the words gave one entry of the option table.
struct OptionWords {
  bool given = false;
  std::string_view value;                // an option's value as written; empty for a flag
  std::vector<std::string_view> values;  // a repeatable option's, in the order given
};

struct CommandWords {
  CommandOutcome outcome = CommandOutcome::run;
  std::string fault;  // wrong: why, without the program's name
  // In the table's order, a many one's words in its place: the words after
  // them are the positionals after it.
  std::vector<std::string_view> positionals;
  std::vector<OptionWords> options;  // one for each entry of the table, in its order
};

// Reads the words after the program's name; they must outlive the
// result, whose texts point into them. In cmd, `/?` given alone is the
// help, as cmd's own commands take it.
CommandWords readCommandWords(const CommandSyntax& syntax, std::span<const char* const> words,
                              platform::CommandShell shell);

// The help: the description, the usage line, then a line for each
// positional and each option, the help and the version options first
// and last. Lines end in LF.
std::string commandHelp(const CommandSyntax& syntax);

// What the program shows for an outcome other than run: the help or the
// version line for standard output, or the fault with the way to the
// help for standard error. Lines end in LF.
std::string commandAnswer(const CommandSyntax& syntax, const CommandWords& words);

}  // namespace talven
