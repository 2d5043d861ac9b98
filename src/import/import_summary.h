// The summary of an import: the version and the options, each file with its
// digest, the station as its reports give it, the period, the reports read
// by kind, the hours written, the reports set aside by reason, the values
// the log holds by rule, and the quarter table of OUTPUT with its verdict.
// Every line ends in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/threshold.h"
#include "import/hour_writing.h"
#include "import/import_passes.h"

namespace talven::import {

struct ImportSummary {
  std::string optionsText;
  std::vector<std::pair<std::string, std::string>> inputs;  // each name and its SHA-256
  std::string output, outputDigest;
  std::string log;
  std::string trace;  // empty: none
  const PairTally* station = nullptr;
  std::int32_t stationNumber = 0;  // as written
  bool utc = false;
  std::int32_t zoneMinutes = 0;
  Period period;
  const ImportReading* reading = nullptr;
  const WrittenHours* written = nullptr;
  Threshold threshold;
};

void appendSummary(const ImportSummary& summary, std::string& out);

// Whether every quarter of OUTPUT meets the threshold.
bool everyQuarterMeets(const ImportSummary& summary);

}  // namespace talven::import
