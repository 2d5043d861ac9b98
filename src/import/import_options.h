// The command line of talven-import, read by the core against its table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/run.h"
#include "core/threshold.h"

namespace talven::import {

struct ImportOptions {
  std::vector<std::string> inputs;  // in the order named, wildcards expanded where cmd leaves them
  std::string output;               // OUTPUT, the last word
  std::string zoneText;             // --time-zone as given; empty with --utc
  std::int32_t zoneMinutes = 0;     // the station's standard time, minutes from UTC
  std::optional<std::int32_t> station;     // --station: the number written
  std::optional<int> firstYear, lastYear;  // --years A-B
  std::string thresholdText = "90";
  Threshold threshold;  // its text is thresholdText
  std::string log;      // empty until parsed: OUTPUT's name with ".log.csv" added
  std::string summary;  // empty: the summary goes to standard output only
  std::string trace;    // empty: no trace
};

using companion::OptionsOutcome;
using companion::ParsedOptions;

ParsedOptions parseOptions(int count, const char* const* words, ImportOptions& options);

// The options in effect, as the summary shows them: "--time-zone -6
// --station 94846 --threshold 90".
std::string optionsInEffect(const ImportOptions& options, std::int32_t station);

// The station number a person gives (--station N): at most five digits.
bool parseStationNumber(std::string_view text, std::int32_t& station);

}  // namespace talven::import
