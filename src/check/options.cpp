// CLI11 reads the words; its help, its version line and its errors come
// back as text, so the caller writes them with the program's line ends.
#include "check/options.h"

#include <CLI/CLI.hpp>
#include <sstream>
#include <string_view>
#include <utility>

#include "core/calendar.h"
#include "core/station_choice.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"
#include "talven_version.h"

namespace talven::check {
namespace {

constexpr const char* description =
    "talven-check reads hourly surface observation files (one 28-column\n"
    "observation a line) with talven's own field rules and tells whether each\n"
    "is fit for a model run: the hours with no record, repeated and\n"
    "out-of-order records, the fields on which talven's expansion option\n"
    "would stop, the values whose card field would not read back the same,\n"
    "and the completeness of every calendar quarter for wind direction, wind\n"
    "speed, temperature, ceiling, cloud cover, the stability inputs and their\n"
    "joint recovery.\n\n"
    "Exit status: 0 when every file expands cleanly, is in sequence and meets\n"
    "the threshold in every quarter; 1 when one does not; 2 when a file\n"
    "cannot be read or the options are wrong.";

std::string versionText() { return "talven-check " + std::string(talvenVersion); }

// cmd leaves `*` and `?` to the program; talven-check writes no file named
// after its inputs, so it can take them as cmd users expect.
void expandWildcards(std::vector<std::string>& files) {
  std::vector<std::string> named;
  for (const std::string& word : files) {
    platform::appendNamesOfFileWord(word, platform::commandShell(), named);
  }
  files = std::move(named);
}

}  // namespace

ParsedOptions parseOptions(int count, const char* const* words, CheckOptions& options) {
  CLI::App app{description, "talven-check"};
  app.add_option("FILE", options.files, "observation files; - is standard input")
      ->required()
      ->type_name("");
  app.add_flag("--csv", options.csv, "one CSV row per file and quarter instead of the report");
  app.add_flag("--monthly", options.monthly, "months in place of calendar quarters");
  app.add_flag("--counts", options.counts,
               "valid hours in place of percentages, in the report and in the CSV");
  app.add_option("--threshold", options.thresholdText,
                 "the percentage every quarter must reach (default 90)")
      ->type_name("N");
  app.add_flag("--all", options.all, "every entry of every list, not the first 10");
  app.add_option("--chart", options.chart,
                 "an SVG chart: PATH is the file for one input, a folder for several")
      ->type_name("PATH");
  app.add_option("--html", options.html,
                 "an HTML page of each file for a reviewer: PATH is the page for one input, a "
                 "folder for several")
      ->type_name("PATH");
  app.add_option("--findings", options.findings,
                 "a CSV list of every finding, one row each, for every file")
      ->type_name("PATH");
  const CLI::Option* station =
      app.add_option("--station", options.stationText,
                     "judge the records of station N (default: the station with the most records)")
          ->type_name("N");
  const CLI::Option* years =
      app.add_option("--years", options.yearsText,
                     "judge the calendar years A to B, every hour of them (default: the quarters "
                     "from the station's first record to its last)")
          ->type_name("A-B");
  app.set_version_flag("-V,--version", versionText(), "show the version and exit");

  std::vector<const char*> arguments{"talven-check"};
  arguments.insert(arguments.end(), words, words + count);
  // cmd's own word for help, given alone.
  if (count == 1 && std::string_view(words[0]) == "/?" &&
      platform::commandShell() == platform::CommandShell::windowsCmd) {
    arguments[1] = "--help";
  }
  ParsedOptions parsed;
  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::ParseError& error) {
    std::ostringstream shown;
    std::ostringstream failed;
    const int status = app.exit(error, shown, failed);
    if (status == 0) {
      parsed.outcome = OptionsOutcome::answered;
      parsed.text = shown.str();
    } else {
      parsed.outcome = OptionsOutcome::wrong;
      parsed.text = std::string("talven-check: ") + error.what() + "\n" +
                    "Run talven-check --help for the options.\n";
    }
    return parsed;
  }
  const auto refuse = [&parsed](std::string_view option, std::string_view text,
                                std::string_view reason) {
    parsed.outcome = OptionsOutcome::wrong;
    parsed.text = "talven-check: " + std::string(option) + ": '" + std::string(text) + "' " +
                  std::string(reason) + "\n";
    return parsed;
  };
  if (!parseThreshold(options.thresholdText, options.threshold)) {
    return refuse("--threshold", options.thresholdText, thresholdRefusal(options.thresholdText));
  }
  options.stationGiven = station->count() > 0;
  if (options.stationGiven && !parseStation(options.stationText, options.station)) {
    return refuse("--station", options.stationText, "is not a station number from -9999 to 99999");
  }
  if (years->count() > 0 && !parseYears(options.yearsText, options.firstYear, options.lastYear)) {
    return refuse("--years", options.yearsText,
                  "is not two years from 1950 to 2049, the first no later than the second, "
                  "such as 1987-1989");
  }
  options.threshold.text = options.thresholdText;
  expandWildcards(options.files);
  return parsed;
}

}  // namespace talven::check
