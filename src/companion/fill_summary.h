// talven-fill's summary read back for what ties it to the files of its
// run: OUTPUT's name and SHA-256, the input's, the threshold and the
// verdict on the input before substitution. Its other lines, whatever
// they say, are passed over, so that a summary may say more than these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talven::companion {

// The leads of the summary's lines that a reader looks for; talven-fill
// writes them from here.
inline constexpr std::string_view summaryOpening = "talven-fill ";
inline constexpr std::string_view summaryOptionsLead = "options: ";
inline constexpr std::string_view summaryInputLead = "input ";
inline constexpr std::string_view summaryOutputLead = "output ";
inline constexpr std::string_view summaryDigestLead = ", SHA-256 ";
inline constexpr std::string_view summaryVerdictLead = "verdict before substitution: ";
inline constexpr std::string_view summaryQuarterRunLead = "before substitution, ";

struct FillSummary {
  std::int64_t lines = 0;
  bool opened = false;             // its first line names talven-fill
  std::string input, inputDigest;  // as the summary shows them
  std::string output, outputDigest;
  std::string threshold;   // of its options; empty where they name none
  std::string verdict;     // after its lead, as it stands
  std::string quarterRun;  // whether four consecutive quarters met it; empty where not said
};

// One line of the summary, without its line end, in order.
void takeSummaryLine(FillSummary& summary, std::string_view line);

// Whether the summary had every line looked for; `fault` says which it
// lacks.
bool summaryComplete(const FillSummary& summary, std::string& fault);

// Whether the verdict says that every quarter met the threshold before
// substitution and nothing against the file.
bool fitBeforeSubstitution(const FillSummary& summary);

}  // namespace talven::companion
