// CLI11 reads the words; its help, its version line and its errors come
// back as text, so the caller writes them with the program's line ends.
#include "fill/fill_options.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "core/calendar.h"
#include "core/station_choice.h"
#include "platform/platform.h"
#include "talven_version.h"

namespace talven::fill {
namespace {

constexpr const char* description =
    "talven-fill reads an hourly surface observation file (one 28-column\n"
    "observation a line) with talven's own field rules and writes OUTPUT: one\n"
    "station's observations, one record for every hour of the period, in time\n"
    "order, hours 0-23, every value one a card reader reads back as the same\n"
    "value, and single isolated missing values filled by fixed rules in the\n"
    "quarters that are at least at the threshold before substitution. Every\n"
    "change is a row of the log (OUTPUT.log.csv); the summary goes to standard\n"
    "output. The input is never changed.\n\n"
    "Exit status: 0 when OUTPUT is written and every quarter meets the\n"
    "threshold before substitution; 1 when OUTPUT is written but a quarter is\n"
    "below it (the file should not be used for a model run); 2 when the input\n"
    "cannot be read, an output cannot be written or the options are wrong\n"
    "(nothing is written then).";

std::string versionText() { return "talven-fill " + std::string(talvenVersion); }

ParsedOptions wrong(std::string text) {
  return {OptionsOutcome::wrong, "talven-fill: " + text + "\n"};
}

}  // namespace

ParsedOptions parseOptions(int count, const char* const* words, FillOptions& options) {
  CLI::App app{description, "talven-fill"};
  app.add_option("INPUT", options.input, "the observation file; - is standard input")
      ->required()
      ->type_name("");
  app.add_option("OUTPUT", options.output, "the file to write")->required()->type_name("");
  std::string station;
  app.add_option("--station", station,
                 "the station to keep (default: the station with the most records)")
      ->type_name("N");
  std::string years;
  app.add_option("--years", years, "the period: every hour of these calendar years")
      ->type_name("A-B");
  std::string mode = "isolated";
  app.add_option("--fill", mode, "isolated (default): fill single missing values; none: do not")
      ->type_name("MODE")
      ->check(CLI::IsMember({"isolated", "none"}));
  app.add_option("--threshold", options.thresholdText,
                 "the percentage every quarter must reach before substitution (default 90)")
      ->type_name("N");
  app.add_flag("--all", options.all, "every entry of the summary's lists, not the first 10");
  app.add_option("--log", options.log, "the log (default: OUTPUT's name with .log.csv added)")
      ->type_name("PATH");
  app.add_option("--summary", options.summary, "the summary, also written to this file")
      ->type_name("PATH");
  app.set_version_flag("-V,--version", versionText(), "show the version and exit");

  std::vector<const char*> arguments{"talven-fill"};
  arguments.insert(arguments.end(), words, words + count);
  // cmd's own word for help, given alone.
  if (count == 1 && std::string_view(words[0]) == "/?" &&
      platform::commandShell() == platform::CommandShell::windowsCmd) {
    arguments[1] = "--help";
  }
  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::ParseError& error) {
    std::ostringstream shown;
    std::ostringstream failed;
    if (app.exit(error, shown, failed) == 0) return {OptionsOutcome::answered, shown.str()};
    return wrong(std::string(error.what()) + "\nRun talven-fill --help for the options.");
  }
  if (!station.empty()) {
    std::int32_t number = 0;
    if (!parseStation(station, number)) {
      return wrong("--station: '" + station + "' is not a station number from -9999 to 99999");
    }
    options.station = number;
  }
  if (!years.empty()) {
    int first = 0;
    int last = 0;
    if (!parseYears(years, first, last)) {
      return wrong("--years: '" + years +
                   "' is not two years from 1950 to 2049, such as 1986-1990");
    }
    options.firstYear = first;
    options.lastYear = last;
  }
  options.mode = mode == "none" ? FillMode::none : FillMode::isolated;
  if (!parseThreshold(options.thresholdText, options.threshold)) {
    return wrong("--threshold: '" + options.thresholdText + "' is not a number from 0 to 100");
  }
  options.threshold.text = options.thresholdText;
  if (options.output == "-") return wrong("-: OUTPUT must name a file");
  if (options.log.empty()) options.log = options.output + ".log.csv";
  return {};
}

std::string optionsInEffect(const FillOptions& options, std::optional<std::int32_t> station) {
  std::string text = station ? "--station " + std::to_string(*station) : "--station (none found)";
  if (options.firstYear) {
    text +=
        " --years " + std::to_string(*options.firstYear) + "-" + std::to_string(*options.lastYear);
  }
  text += options.mode == FillMode::isolated ? " --fill isolated" : " --fill none";
  text += " --threshold " + options.thresholdText;
  if (options.all) text += " --all";
  return text;
}

}  // namespace talven::fill
