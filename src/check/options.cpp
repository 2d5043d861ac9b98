// The core reads the words against talven-check's table; the help, the
// version line and the faults come back as text, so the caller writes them
// with the program's line ends.
#include "check/options.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "companion/input_passes.h"
#include "core/calendar.h"
#include "core/command_options.h"
#include "core/station_choice.h"
#include "platform/platform.h"

namespace talven::check {
namespace {

// Turns the words of the command line into a checked CheckOptions, or into a text and an outcome
// for the caller to act on; nothing is printed here. The words are first read against the option
// table, whose rows are found again by the enum's values, and then copied into the options. After
// that come the checks of single values, the expansion of wildcards, and last the rules that
// depend on how many files there are. The first rule broken ends the work, so one run reports one
// fault.
constexpr const char* description =
    "talven-check reads hourly surface observation files (one 28-column\n"
    "observation a line) with talven's own field rules, or CD144 card files\n"
    "as a card reader reads them (as most of a file's first 100 lines look,\n"
    "or as --cards or --observations says), and tells whether each is fit\n"
    "for a model run: the hours with no record, repeated and out-of-order\n"
    "records, the fields on which talven's expansion option would stop (of\n"
    "cards: the fields no code reads), the values whose card field would not\n"
    "read back the same, the records missing both cloud covers, the range\n"
    "notes with their values, and the completeness of every calendar quarter\n"
    "for wind direction, wind speed, temperature, ceiling, cloud cover, the\n"
    "stability inputs and their joint recovery. The threshold judges wind\n"
    "direction, wind speed, temperature, stability and joint; the verdict\n"
    "also says whether four consecutive quarters meet it. A card file's\n"
    "verdict is \"judged on cards\": for a model run, the 28-column file's\n"
    "counts.\n\n"
    "Exit status: 0 when every file expands cleanly (of cards: every field\n"
    "reads), is in sequence and meets the threshold in every quarter (and,\n"
    "with --source, its cards are the expansion of OBS); 1 when one does\n"
    "not; 2 when a file cannot be read or written, is gzip-compressed\n"
    "or holds lines of the integrated surface archive (not judged), or the\n"
    "options are wrong. With --fill-log, the quarters are judged as the\n"
    "summary states them for the input before substitution, and a log or\n"
    "summary not of FILE is status 2.";

// The options in the order of the table below.
enum Option : std::size_t {
  csv,
  monthly,
  counts,
  cards,
  observations,
  threshold,
  all,
  chart,
  html,
  noIndex,
  findings,
  windRose,
  frequency,
  gaps,
  sectors,
  station,
  years,
  source,
  fillLog,
  fillSummary,
  // Not an option but the number of them, so it has to stay last; a new option goes above it, at
  // the same place as its row in the table.
  optionCount
};

// At least one FILE is required, and the checks further down that look at the first file lean on
// that.
constexpr PositionalSyntax positionals[] = {
    {.name = "FILE",
     .help = "observation or card files; - is standard input",
     .many = true,
     .required = true},
};

// A row's position is its meaning: takeWords looks up each result by the enum value of the same
// position. A flag only records that it was given, while a value option also takes the word after
// its name.
constexpr OptionSyntax optionTable[] = {
    flagOption("--csv", "one CSV row per file and quarter instead of the report"),
    flagOption("--monthly", "months in place of calendar quarters"),
    flagOption("--counts", "valid hours in place of percentages, in the report and in the CSV"),
    flagOption(
        "--cards",
        "read every file as CD144 card images (default: as most of its first 100 lines look)"),
    flagOption("--observations", "read every file as 28-column observations"),
    valueOption("--threshold", "N", "the percentage every quarter must reach (default 90)"),
    flagOption("--all", "every entry of every list, not the first 10"),
    valueOption("--chart", "PATH",
                "an SVG chart: PATH is the file for one input (or a folder there already), a "
                "folder for several"),
    valueOption("--html", "PATH",
                "an HTML page of each file for a reviewer: PATH is the page for one input (or a "
                "folder there already), a folder for several, with an index.html of them all"),
    flagOption("--no-index", "with the pages of several files, no index.html of them all"),
    valueOption("--findings", "PATH",
                "a CSV list of every finding, one row each, for every file: absent, missing, "
                "invalid, repeat, out-of-order, other-station, impossible-date, blank-line, "
                "stops-expansion, does-not-read-back, undecodable, range, other-kind"),
    valueOption("--wind-rose", "PATH",
                "an SVG wind rose of the period: PATH is the file for one input, a folder for "
                "several"),
    valueOption("--frequency", "PATH",
                "a CSV joint frequency table of wind direction and speed: PATH is the file for "
                "one input, a folder for several"),
    valueOption("--gaps", "PATH",
                "a CSV inventory of each field's stretches of missing hours by length, per "
                "quarter and for the period: PATH is the file for one input, a folder for several"),
    valueOption("--sectors", "N", "the wind rose's and the table's sectors: 12 (default) or 36"),
    valueOption("--station", "N",
                "judge the records of station N (default: the station with the most records)"),
    valueOption("--years", "A-B",
                "judge the calendar years A to B, every hour of them (default: the quarters from "
                "the station's first record to its last)"),
    valueOption("--source", "OBS",
                "the 28-column file one card file was expanded from, or the folder of NAME.dat "
                "for each NAME.cd144: named with its SHA-256 and compared with the cards "
                "(default: none)"),
    valueOption("--fill-log", "LOG",
                "talven-fill's log of FILE, its OUTPUT: the report and the page list every value "
                "substituted (with --fill-summary, one FILE)"),
    valueOption("--fill-summary", "SUMMARY",
                "talven-fill's summary of that run, tied to FILE by the SHA-256 it names: the "
                "verdict is the input's before substitution"),
};
// This catches a row or an enum value added alone, but not two rows in the wrong order: with
// --chart and --html exchanged in the table only, the program would still compile and each path
// would go to the other's output.
static_assert(std::size(optionTable) == optionCount);

constexpr CommandSyntax syntax{.program = "talven-check",
                               .description = description,
                               .positionals = positionals,
                               .options = optionTable};

// Copies without judging; the values are still text here and parseOptions checks them afterwards.
// A path left empty stands for an output that was not asked for, which is how the later checks
// read it.
void takeWords(const CommandWords& given, CheckOptions& options) {
  options.files.assign(given.positionals.begin(), given.positionals.end());
  options.csv = given.options[csv].given;
  options.monthly = given.options[monthly].given;
  options.counts = given.options[counts].given;
  options.cards = given.options[cards].given;
  options.observations = given.options[observations].given;
  options.all = given.options[all].given;
  // Copied only when given, so that the default already in the options survives; the sectors below
  // are treated the same way. An unconditional copy would put the value of an absent option over
  // it.
  if (given.options[threshold].given) options.thresholdText = given.options[threshold].value;
  options.chart = given.options[chart].value;
  options.html = given.options[html].value;
  options.noIndex = given.options[noIndex].given;
  options.findings = given.options[findings].value;
  options.windRose = given.options[windRose].value;
  options.frequency = given.options[frequency].value;
  options.gaps = given.options[gaps].value;
  if (given.options[sectors].given) options.sectorsText = given.options[sectors].value;
  // Whether a station was named is kept apart from its text, because parseOptions parses the text
  // only when there is one and otherwise leaves the choice of station to the check.
  options.stationGiven = given.options[station].given;
  options.stationText = given.options[station].value;
  options.yearsText = given.options[years].value;
  options.thresholdGiven = given.options[threshold].given;
  options.sectorsGiven = given.options[sectors].given;
  options.source = given.options[source].value;
  options.fillLog = given.options[fillLog].value;
  options.fillSummary = given.options[fillSummary].value;
}

// cmd leaves `*` and `?` to the program; talven-check writes no file named
// after its inputs, so it can take them as cmd users expect.
void expandWildcards(std::vector<std::string>& files) {
  // The names are gathered in a second vector, since adding to the one being walked could move its
  // elements under the loop. The order of the words is kept, and one word may become several
  // names.
  std::vector<std::string> named;
  for (const std::string& word : files) {
    companion::appendInputsOfFileWord(word, named);
  }
  files = std::move(named);
}

// A fill's log and summary are of one OUTPUT, read before the check and
// again by it: one FILE, a file, in the report or on the page.
std::string substitutionsRefusal(const CheckOptions& options) {
  // An empty text means that there is nothing to refuse; this is the ordinary case, with neither
  // option given.
  if (options.fillLog.empty() && options.fillSummary.empty()) return {};
  // At least one of the two is present by now, so this is true exactly when its partner is absent.
  if (options.fillLog.empty() || options.fillSummary.empty()) {
    return "--fill-log and --fill-summary: give both, the log and the summary of the fill that "
           "wrote FILE";
  }
  // The number is taken after the wildcards are expanded, so a single pattern that matches three
  // files is refused as 3 given. It also has to come before the next check, which reads the first
  // file as the only one.
  if (options.files.size() != 1) {
    return "--fill-log: takes one FILE, the fill's OUTPUT; " +
           std::to_string(options.files.size()) + " given";
  }
  if (options.files.front() == "-") {
    return "--fill-log: FILE must name the fill's OUTPUT, not standard input";
  }
  if (options.csv) return "--fill-log and --csv: the CSV rows have no place for substitutions";
  return {};
}

// The cards are compared with the observations they came from; which
// file those are for several inputs the run finds by OBS's kind.
ParsedOptions refusedSource(const CheckOptions& options, ParsedOptions& parsed) {
  // Fills in the caller's result and returns a copy of it, so that each check below can refuse in
  // one statement. When none does, the result goes back as it came.
  const auto refuse = [&parsed](std::string_view reason) {
    parsed.outcome = OptionsOutcome::wrong;
    parsed.text = "talven-check: --source: " + std::string(reason) + "\n";
    return parsed;
  };
  if (options.observations) {
    return refuse("compares card images with their observations; --observations reads the "
                  "input as observations");
  }
  // Standard input can be read as one set of observations only, so it cannot serve several card
  // files.
  if (options.source == "-" && options.files.size() > 1) {
    return refuse("standard input holds the observations of one card file; give one input");
  }
  // Several inputs have been refused above, so the first file is the only one here. With --source
  // - and the files a and b the check above answers; with --source - and the single file - this
  // one does.
  if (options.source == "-" && options.files.front() == "-") {
    return refuse("the observations and the cards cannot both be standard input");
  }
  // With --csv the report gives way to rows, so the comparison would be made and shown nowhere; a
  // page asked for as well gives it a place, and the pair is then accepted.
  if (options.csv && options.html.empty()) {
    return refuse("the comparison is in the report and the page: --csv shows neither without "
                  "--html");
  }
  return parsed;
}

}  // namespace

// The order of the steps matters: values are parsed before anything is derived from them, and the
// rules on the number of files wait until the wildcards are expanded.
ParsedOptions parseOptions(int count, const char* const* words, CheckOptions& options) {
  CommandWords given;
  ParsedOptions parsed = companion::readProgramWords(syntax, count, words, given);
  // Help, the version line and words the table does not know end here with their text already
  // made, and the options are left untouched.
  if (parsed.outcome != OptionsOutcome::run) return parsed;
  takeWords(given, options);
  // The words are kept as they were given, before wildcards are expanded or defaults filled in.
  options.words.assign(words, words + count);
  // Builds the refusal of a single value, which names the option and quotes what was typed: for
  // --sectors 24 it reads talven-check: --sectors: '24' is not 12 or 36. Faults between two
  // options have no one value to quote and write their own text.
  const auto refuse = [&parsed](std::string_view option, std::string_view text,
                                std::string_view reason) {
    parsed.outcome = OptionsOutcome::wrong;
    parsed.text = "talven-check: " + std::string(option) + ": '" + std::string(text) + "' " +
                  std::string(reason) + "\n";
    return parsed;
  };
  if (options.cards && options.observations) {
    parsed.outcome = OptionsOutcome::wrong;
    parsed.text = "talven-check: --cards and --observations: give one or the other\n";
    return parsed;
  }
  // Parsed whether or not the option was given, so the default goes the same way as a typed value
  // and options.threshold is filled in either case.
  if (!parseThreshold(options.thresholdText, options.threshold)) {
    return refuse("--threshold", options.thresholdText, thresholdRefusal(options.thresholdText));
  }
  if (options.stationGiven && !parseStation(options.stationText, options.station)) {
    return refuse("--station", options.stationText, "is not a station number from -9999 to 99999");
  }
  // The options keep no flag for the years, so the test looks at the words themselves; without
  // --years the first and last year stay as the caller set them.
  if (given.options[years].given &&
      !parseYears(options.yearsText, options.firstYear, options.lastYear)) {
    return refuse("--years", options.yearsText,
                  "is not two years from 1950 to 2049, the first no later than the second, "
                  "such as 1987-1989");
  }
  // The comparison is of text and not of numbers, so 012 or 36.0 is refused although its value
  // would fit.
  if (options.sectorsText != "12" && options.sectorsText != "36") {
    return refuse("--sectors", options.sectorsText, "is not 12 or 36");
  }
  // Only two texts can reach this line, so whatever is not 36 is 12. Another number of sectors
  // would have to be added to the check above and here together.
  options.sectors = options.sectorsText == "36" ? 36 : 12;
  // The threshold carries its text beside the parsed value, and the page prints that text in its
  // headings and its list of rules.
  options.threshold.text = options.thresholdText;
  // This has to come before the two checks that follow, because both count the files: a pattern is
  // one word but may name many inputs.
  expandWildcards(options.files);
  const std::string substitutions = substitutionsRefusal(options);
  if (!substitutions.empty()) {
    parsed.outcome = OptionsOutcome::wrong;
    parsed.text = "talven-check: " + substitutions + "\n";
    return parsed;
  }
  // Checked last, on the expanded files, and only when --source was given; otherwise the result
  // still says run, as the reading of the words left it.
  if (given.options[source].given) return refusedSource(options, parsed);
  return parsed;
}

}  // namespace talven::check
