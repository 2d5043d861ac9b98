// The core reads the words against talven-fill's table; the help, the
// version line and the faults come back as text, so the caller writes them
// with the program's line ends.
#include "fill/fill_options.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "core/calendar.h"
#include "core/command_options.h"
#include "core/station_choice.h"
#include "core/text_builder.h"
#include "fill/donor_groups.h"
#include "platform/platform.h"

namespace talven::fill {
namespace {

// Turns the command line into FillOptions, and the options in effect back into text for the
// summary. parseOptions has the core sort the words against the tables here, copies them with
// takeWords, then judges the values in turn: station and years, threshold, donors, OUTPUT, log.
// The first fault ends the run of checks and comes back as text. The order counts: donorsFault
// reads the donors takeWords stored, and the log's name is made of an OUTPUT that must be settled
// by then.
constexpr const char* description =
    "talven-fill reads an hourly surface observation file (one 28-column\n"
    "observation a line) with talven's own field rules and writes OUTPUT: one\n"
    "station's observations, one record for every hour of the period, in time\n"
    "order, hours 0-23, every value one a card reader reads back as the same\n"
    "value, and single isolated missing values filled by fixed rules in the\n"
    "quarters that are at least at the threshold before substitution. Without\n"
    "OUTPUT it writes NAME-filled.EXT beside INPUT NAME.EXT (five.dat gives\n"
    "five-filled.dat). Every change is a row of the log (OUTPUT.log.csv); the\n"
    "summary goes to standard output. The input is never changed.\n\n"
    "Exit status: 0 when OUTPUT is written and every quarter meets the\n"
    "threshold before substitution; 1 when OUTPUT is written but a quarter is\n"
    "below it (the file should not be used for a model run); 2 when the input\n"
    "cannot be read or is not observations (cards, UTF-16 text, gzip, lines\n"
    "of the integrated surface archive), an output cannot be written or the\n"
    "options are wrong (nothing is written then).";

// The options in the order of the table below.
enum Option : std::size_t {
  station,
  years,
  fillMode,
  threshold,
  all,
  logPath,
  summaryPath,
  from,
  fromFields,
  gapsPath,
  // The number of options, not an option itself; it has to stay last for the count to hold.
  optionCount
};

constexpr PositionalSyntax positionals[] = {
    {.name = "INPUT",
     .help = "the observation file; - is standard input",
     .many = false,
     .required = true},
    {.name = "OUTPUT",
     .help = "the file to write (default: NAME-filled.EXT beside INPUT NAME.EXT)",
     .many = false,
     .required = false},
};

// Also the list of choices --fill is given in the table below, so a word added here is accepted on
// the command line too.
constexpr std::string_view fillModes[] = {"isolated", "short", "none"};
// The mode of each word, in their order.
constexpr FillMode modesOfWords[] = {FillMode::isolated, FillMode::shortGaps, FillMode::none};
// The two arrays are paired by index, so a word without its mode must not build.
static_assert(std::size(modesOfWords) == std::size(fillModes));

constexpr OptionSyntax optionTable[] = {
    valueOption("--station", "N",
                "the station to keep (default: the station with the most records)"),
    valueOption("--years", "A-B", "the period: every hour of these calendar years"),
    valueOption("--fill", "MODE",
                "isolated (default): fill single missing values; short: two-hour gaps of "
                "temperature and total cover too; none: do not",
                fillModes),
    valueOption("--threshold", "N",
                "the percentage every quarter must reach before substitution (default 90)"),
    flagOption("--all", "every entry of the summary's lists, not the first 10"),
    valueOption("--log", "PATH", "the log (default: OUTPUT's name with .log.csv added)"),
    valueOption("--summary", "PATH", "the summary, also written to this file"),
    repeatableOption("--from", "DONOR",
                     "another station's file whose hours fill what is still missing, in the\n"
                     "quarters the fill may touch; again for more, in order of preference"),
    valueOption("--from-fields", "LIST",
                "what the donors give: wind, temperature, sky, a comma between two\n"
                "(default: all three)"),
    valueOption("--gaps", "PATH",
                "a CSV inventory of the input's stretches of missing hours, by field, quarter "
                "and length"),
};
// This catches a missing row but not two rows swapped: given.options[threshold] would then read
// another option's value.
static_assert(std::size(optionTable) == optionCount);

// The mode is searched for, not used as an index, because FillMode has an order of its own:
// shortGaps is its third value, but "short" is the second word.
std::string_view fillModeWord(FillMode mode) {
  // The search stops at the last entry even without a match, so the index stays in range.
  std::size_t at = 0;
  while (at + 1 < std::size(modesOfWords) && modesOfWords[at] != mode) ++at;
  return fillModes[at];
}

// The table's choices, or nothing for the default, are the only words
// that reach here.
FillMode fillModeOf(std::string_view word) {
  for (std::size_t at = 0; at < std::size(fillModes); ++at) {
    if (word == fillModes[at]) return modesOfWords[at];
  }
  return FillMode::isolated;
}

// Adds the program's name and the line end, so callers pass the bare fault.
ParsedOptions wrong(std::string text) {
  return {OptionsOutcome::wrong, "talven-fill: " + text + "\n"};
}

// The words' own meaning; what each value says is judged after.
void takeWords(const CommandWords& given, FillOptions& options) {
  // Needs no check of its own: INPUT is required in the table, and parseOptions returns before
  // this call unless the words read well.
  options.input = given.positionals[0];
  if (given.positionals.size() > 1) options.output = given.positionals[1];
  options.mode = fillModeOf(given.options[fillMode].value);
  // Copied only when given, so that the "90" FillOptions starts with stays the default and is
  // parsed like a typed value.
  if (given.options[threshold].given) options.thresholdText = given.options[threshold].value;
  options.all = given.options[all].given;
  // Left empty here, the log's name is made of OUTPUT's at the end of parseOptions.
  options.log = given.options[logPath].value;
  options.summary = given.options[summaryPath].value;
  options.gaps = given.options[gapsPath].value;
  options.donors.assign(given.options[from].values.begin(), given.options[from].values.end());
}

// A donor is read in passes of its own, which standard input cannot give
// twice over beside INPUT's.
std::string donorsFault(const CommandWords& given, FillOptions& options) {
  for (const std::string& donor : options.donors) {
    if (donor == "-") return "--from: -: a donor must name a file";
  }
  const OptionWords& fields = given.options[fromFields];
  // Tested before the list is read, so a bad list without a donor is reported as the missing
  // donor.
  if (fields.given && options.donors.empty()) return "--from-fields: no --from names a donor";
  if (!fields.given) {
    // Set even when there are no donors, so the groups alone do not tell whether any donor was
    // named.
    options.donorGroups = everyDonorGroup;
  } else if (!parseDonorGroups(fields.value, options.donorGroups)) {
    return "--from-fields: '" + std::string(fields.value) +
           "' is not a list of wind, temperature and sky";
  }
  return {};
}

}  // namespace

ParsedOptions parseOptions(int count, const char* const* words, FillOptions& options) {
  const CommandSyntax syntax{.program = "talven-fill",
                             .description = description,
                             .positionals = positionals,
                             .options = optionTable};
  CommandWords given;
  ParsedOptions answer = companion::readProgramWords(syntax, count, words, given);
  // Whatever is not a run goes back with the core's own text, and options stays untouched.
  if (answer.outcome != OptionsOutcome::run) return answer;
  takeWords(given, options);
  std::string fault;
  if (!companion::readStationAndYears(
          given.options[station], parseStation, "a station number from -9999 to 99999",
          given.options[years], "two years from 1950 to 2049, such as 1986-1990",
          {options.station, options.firstYear, options.lastYear}, fault)) {
    return wrong(fault);
  }
  if (!parseThreshold(options.thresholdText, options.threshold)) {
    std::string text = "--threshold: '";
    text += options.thresholdText;
    text += "' ";
    text += thresholdRefusal(options.thresholdText);
    return wrong(text);
  }
  options.threshold.text = options.thresholdText;
  if (const std::string fault = donorsFault(given, options); !fault.empty()) return wrong(fault);
  if (options.output.empty()) {
    // Standard input has no name to build on: filledName would make "--filled" of "-".
    if (options.input == "-") return wrong("OUTPUT is required when INPUT is standard input");
    options.output = filledName(options.input);
    options.outputMade = true;
  }
  if (options.output == "-") return wrong("-: OUTPUT must name a file");
  if (options.log.empty()) {
    // A device or a pipe has no folder to hold a log beside it: the name
    // made of it would be a file where none belongs (/dev/null.log.csv).
    const platform::FileReach reach = platform::reachOfName(options.output.c_str());
    // A name not found passes, as a new OUTPUT does, and so does a folder, which is not refused
    // here. With --log given none of this is asked.
    if (reach.found && !reach.regularFile &&
        platform::pathKind(options.output.c_str()) != platform::PathKind::folder) {
      return wrong(options.output + ": OUTPUT is no regular file: name the log with --log");
    }
    // Added to the whole name, extension included: five-filled.dat gives five-filled.dat.log.csv,
    // so outputs differing only in extension keep separate logs.
    options.log = options.output + ".log.csv";
  }
  return {};
}

// Only a dot inside the last part counts. In data.d/five the last part starts at 7 and the dot is
// at 4, so the answer is the name's length, 11; five.dat gives 4.
std::size_t extensionStart(std::string_view name) {
  const std::size_t part = platform::namePartStart(name);
  const std::size_t dot = name.rfind('.');
  // The dot that begins a name (.obs) begins no extension.
  return dot == std::string_view::npos || dot <= part ? name.size() : dot;
}

std::string filledName(std::string_view input) {
  const std::size_t dot = extensionStart(input);
  std::string name(input.substr(0, dot));
  name += "-filled";
  // Without an extension dot is the name's length and this adds nothing: .obs becomes .obs-filled.
  name += input.substr(dot);
  return name;
}

// The station is passed in because options.station is empty when the program chose it. The paths
// of OUTPUT, the log, the summary and the gaps file are not shown.
std::string optionsInEffect(const FillOptions& options, std::optional<std::int32_t> station) {
  std::string text = station ? "--station " + std::to_string(*station) : "--station (none found)";
  // Only firstYear is tested before both are read, so the two years must be set together or not at
  // all.
  if (options.firstYear) {
    text +=
        " --years " + std::to_string(*options.firstYear) + "-" + std::to_string(*options.lastYear);
  }
  text += " --fill ";
  text += fillModeWord(options.mode);
  text += " --threshold " + options.thresholdText;
  if (options.all) text += " --all";
  for (const std::string& donor : options.donors) text += " --from " + shownName(donor);
  // Shown whenever there are donors, typed or not, so the default groups are spelled out too.
  if (!options.donors.empty()) text += " --from-fields " + donorGroupsText(options.donorGroups);
  return text;
}

}  // namespace talven::fill
