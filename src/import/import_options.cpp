// The core reads the words against talven-import's table; the help, the
// version line and the faults come back as text, so the caller writes them
// with the program's line ends.
#include "import/import_options.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "companion/input_passes.h"
#include "core/calendar.h"
#include "core/command_options.h"
#include "import/report_choice.h"
#include "platform/platform.h"

namespace talven::import {
namespace {

// Turns the command line into ImportOptions, or into an outcome with the text to show for it. The
// words are split against the two tables below, copied into the options unchecked, and then
// checked in steps, the time zone before the numbers; the first fault ends the parse. Defaults
// that depend on other words, such as the log's name, are filled in last. Options are looked up by
// their index in the table, so the enum and the table have to agree. optionsInEffect goes the
// other way and writes the parsed options as text again.
constexpr const char* description =
    "talven-import reads the hourly reports of one station from the integrated\n"
    "surface data archive (one file per station and year, plain or gzip) and\n"
    "writes OUTPUT, a 28-column observation file that talven-check, talven-fill\n"
    "and talven take as it stands: one record for every hour that has a report,\n"
    "in time order, hours 0-23 of the station's local standard time. Of the\n"
    "reports of an hour the routine one is taken, then the synoptic one, then a\n"
    "special, the nearest the hour first. Every value blanked or taken from\n"
    "elsewhere is a row of the log (OUTPUT.log.csv); the summary goes to\n"
    "standard output. The inputs are never changed.\n\n"
    "Exit status: 0 when OUTPUT is written and every quarter meets the\n"
    "threshold; 1 when OUTPUT is written but a quarter is below it; 2 when\n"
    "nothing is written (an input that cannot be read, no hour to write, an\n"
    "output that cannot be written, or wrong options).";

// The options in the order of the table below.
enum Option : std::size_t {
  timeZone,
  utc,
  station,
  years,
  threshold,
  logPath,
  summaryPath,
  tracePath,
  // Stays last, so that its value, 8 here, is the number of options before it.
  optionCount
};

// takeInputs counts on this shape: one or more INPUT words, then exactly one OUTPUT.
constexpr PositionalSyntax positionals[] = {
    {.name = "INPUT",
     .help = "the archive files of one station, plain or gzip; - is standard input",
     .many = true,
     .required = true},
    {.name = "OUTPUT", .help = "the observation file to write", .many = false, .required = true},
};

constexpr OptionSyntax optionTable[] = {
    valueOption("--time-zone", "H",
                "the station's standard time in hours from UTC, -12 to +14: -6, +1, +5:30"),
    flagOption("--utc", "keep the hours in UTC"),
    valueOption("--station", "N",
                "the station number written, at most 5 digits (default: the WBAN number)"),
    valueOption("--years", "A-B",
                "the local years to keep (default: the years of the reports' own dates)"),
    valueOption("--threshold", "N", "the percentage every quarter must reach (default 90)"),
    valueOption("--log", "PATH", "the log (default: OUTPUT's name with .log.csv added)"),
    valueOption("--summary", "PATH", "the summary, also written to this file"),
    valueOption("--trace", "PATH", "a CSV row for every hour written: the report it came from"),
};
// Catches an option added on one side only. Two entries in a different order still pass, and each
// would then get the other's value.
static_assert(std::size(optionTable) == optionCount);

ParsedOptions wrong(std::string text) {
  return {OptionsOutcome::wrong, "talven-import: " + text + "\n"};
}

// cmd leaves `*` and `?` to the program: each input word stands for the
// files it matches. OUTPUT is the last word as it stands.
void takeInputs(const CommandWords& given, ImportOptions& options) {
  // The subtraction is unsigned and relies on the required words being there. For a.gz b.gz
  // out.dat there are 3 words: indexes 0 and 1 are inputs, index 2 is OUTPUT.
  const std::size_t inputCount = given.positionals.size() - 1;
  for (std::size_t index = 0; index < inputCount; ++index) {
    companion::appendInputsOfFileWord(given.positionals[index], options.inputs);
  }
  options.output = given.positionals.back();
}

void takeWords(const CommandWords& given, ImportOptions& options) {
  takeInputs(given, options);
  // Copied only when given, so that the default text "90" stays otherwise.
  if (given.options[threshold].given) options.thresholdText = given.options[threshold].value;
  // An empty log name is replaced in parseOptions; an empty summary or trace means that the file
  // is not wanted.
  options.log = given.options[logPath].value;
  options.summary = given.options[summaryPath].value;
  options.trace = given.options[tracePath].value;
}

// Exactly one of the two options must be given, and there is no default, since the zone decides
// which local hour each report falls in. With --utc zoneText stays empty and zoneMinutes 0; the
// empty text, not the 0, is what marks UTC later.
ParsedOptions readTime(const CommandWords& given, ImportOptions& options) {
  const OptionWords& zone = given.options[timeZone];
  if (zone.given && given.options[utc].given) {
    return wrong("--time-zone and --utc: give one of them");
  }
  if (!zone.given && !given.options[utc].given) {
    return wrong("the station's standard time is needed: give --time-zone H, its hours from UTC "
                 "(--time-zone -6 for a station six hours behind UTC), or --utc");
  }
  if (zone.given) {
    // Kept before the parse, because the refusal below quotes it and optionsInEffect repeats it as
    // given.
    options.zoneText = std::string(zone.value);
    if (!parseTimeZone(zone.value, options.zoneMinutes)) {
      return wrong("--time-zone: '" + options.zoneText +
                   "' is not hours from UTC from -12 to +14, such as -6, +1 or +5:30");
    }
  }
  return {};
}

ParsedOptions readNumbers(const CommandWords& given, ImportOptions& options) {
  std::string fault;
  // Both options are read in one call, which fills the station and the years, or `fault` with the
  // text to show. The two phrases say what was expected.
  if (!companion::readStationAndYears(given.options[station], parseStationNumber,
                                      "a station number of at most 5 digits", given.options[years],
                                      "two years from 1950 to 2049 (two-digit years cannot tell "
                                      "others apart), such as 2014-2015",
                                      {options.station, options.firstYear, options.lastYear},
                                      fault)) {
    return wrong(fault);
  }
  // The default "90" is parsed here as well, so the threshold is set whether or not the option was
  // given.
  if (!parseThreshold(options.thresholdText, options.threshold)) {
    return wrong("--threshold: '" + options.thresholdText + "' " +
                 std::string(thresholdRefusal(options.thresholdText)));
  }
  options.threshold.text = options.thresholdText;
  return {};
}

}  // namespace

// Takes digits only: no sign, no space, and not an empty text. Five digits give at most 99999, so
// the sum cannot overflow. Leading zeros are dropped, 00123 giving 123, and `station` is left
// untouched on a refusal. The WBAN number of the reports is read by this rule too.
bool parseStationNumber(std::string_view text, std::int32_t& station) {
  if (text.empty() || text.size() > 5) return false;
  std::int32_t value = 0;
  for (const char character : text) {
    if (character < '0' || character > '9') return false;
    value = value * 10 + (character - '0');
  }
  station = value;
  return true;
}

ParsedOptions parseOptions(int count, const char* const* words, ImportOptions& options) {
  const CommandSyntax syntax{.program = "talven-import",
                             .description = description,
                             .positionals = positionals,
                             .options = optionTable};
  CommandWords given;
  ParsedOptions answer = companion::readProgramWords(syntax, count, words, given);
  // Any outcome but `run` already carries its answer, and the options are left as they were.
  if (answer.outcome != OptionsOutcome::run) return answer;
  takeWords(given, options);
  for (const auto step : {readTime, readNumbers}) {
    ParsedOptions parsed = step(given, options);
    if (parsed.outcome != OptionsOutcome::run) return parsed;
  }
  if (options.output == "-") return wrong("-: OUTPUT must name a file");
  // Needs the output name from takeWords: out.dat gives out.dat.log.csv.
  if (options.log.empty()) options.log = options.output + ".log.csv";
  return {};
}

// The station comes as an argument because options.station is empty when the number is taken from
// the reports' WBAN.
std::string optionsInEffect(const ImportOptions& options, std::int32_t station) {
  std::string text = options.zoneText.empty() ? "--utc" : "--time-zone " + options.zoneText;
  text += " --station " + std::to_string(station);
  // Only the first year is tested: the two years have to be set together or not at all.
  if (options.firstYear) {
    text +=
        " --years " + std::to_string(*options.firstYear) + "-" + std::to_string(*options.lastYear);
  }
  text += " --threshold " + options.thresholdText;
  return text;
}

}  // namespace talven::import
