// The command line of talven-check, read by the core against its table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "companion/run.h"
#include "core/threshold.h"

namespace talven::check {

struct CheckOptions {
  std::vector<std::string> words;  // the command line after the program's name, as given
  std::vector<std::string> files;  // "-" is standard input
  bool csv = false;
  bool monthly = false;
  bool counts = false;        // valid hours in place of percentages
  bool cards = false;         // every file read as card images
  bool observations = false;  // or as observations, whatever its lines look like
  bool all = false;           // every list entry
  std::string chart;          // empty: no chart
  std::string findings;       // empty: no findings list
  std::string html;           // empty: no HTML report
  bool noIndex = false;       // no index.html beside the pages of several files
  std::string windRose;       // empty: no wind rose file
  std::string frequency;      // empty: no joint frequency table file
  std::string gaps;           // empty: no inventory of gaps file
  std::string fillLog;        // empty: FILE is not read as a fill's OUTPUT
  std::string fillSummary;    // given with fillLog
  std::string sectorsText = "12";
  int sectors = 12;  // of the rose and the table: 12 or 36
  std::string thresholdText = "90";
  bool thresholdGiven = false;
  bool sectorsGiven = false;
  std::string source;  // empty: the cards are not compared with the observations they came from
  std::vector<std::string> sources;  // the observations of each file, once the run has paired them
  Threshold threshold;
  std::string stationText;
  bool stationGiven = false;  // false: the station with the most records
  std::int32_t station = 0;
  std::string yearsText;
  int firstYear = 0, lastYear = 0;  // 0: the quarters of the station's records
};

using companion::OptionsOutcome;
using companion::ParsedOptions;

// The words after the program's name.
ParsedOptions parseOptions(int count, const char* const* words, CheckOptions& options);

}  // namespace talven::check
