// The command line of talven-fill, read by the core against its table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/run.h"
#include "core/threshold.h"

namespace talven::fill {

// shortGaps: --fill short, the isolated values and two-hour gaps of
// temperature and total cover.
enum class FillMode : std::uint8_t { isolated, none, shortGaps };

struct FillOptions {
  std::string input;                    // "-" is standard input
  std::string output;                   // OUTPUT, given or made of INPUT's name
  bool outputMade = false;              // OUTPUT was not given: filledName made it
  std::string log;                      // empty until parsed: OUTPUT's name with ".log.csv" added
  std::string summary;                  // empty: the summary goes to standard output only
  std::string gaps;                     // empty: no inventory of gaps file
  std::optional<std::int32_t> station;  // none: the station with the most records
  std::optional<int> firstYear, lastYear;  // --years A-B
  FillMode mode = FillMode::isolated;
  std::string thresholdText = "90";
  Threshold threshold;              // its text is thresholdText
  bool all = false;                 // every entry of the summary's lists
  std::vector<std::string> donors;  // --from, in order of preference
  std::uint8_t donorGroups = 0;     // --from-fields: the groups they may give (fill/donors.h)
};

using companion::OptionsOutcome;
using companion::ParsedOptions;

ParsedOptions parseOptions(int count, const char* const* words, FillOptions& options);

// OUTPUT when only INPUT is given: beside it, "-filled" before the
// extension of its last part (five.dat gives five-filled.dat, five gives
// five-filled), so that the mended file never takes the place of the file
// it was made of, nor its cards the place of that file's cards.
std::string filledName(std::string_view input);

// Where the extension of a name's last part begins: its last dot, or the
// name's end where it has none.
std::size_t extensionStart(std::string_view name);

// The options in effect, as the summary shows them: "--station 14735
// --years 1986-1990 --fill isolated --threshold 90".
std::string optionsInEffect(const FillOptions& options, std::optional<std::int32_t> station);

}  // namespace talven::fill
