// Reading the summary's lines by their leads.
#include "companion/fill_summary.h"

namespace talven::companion {
namespace {

// "NAME, SHA-256 HEX": the name may hold the digest's lead itself, the
// digest cannot.
void takeNamedDigest(std::string_view text, std::string& name, std::string& digest) {
  // "a, SHA-256 b, SHA-256 0f" gives the name "a, SHA-256 b" and the digest "0f". Without the lead
  // both stay as they were, so a later line can still fill them.
  const std::size_t lead = text.rfind(summaryDigestLead);
  if (lead == std::string_view::npos) return;
  name = text.substr(0, lead);
  digest = text.substr(lead + summaryDigestLead.size());
}

// The word after --threshold among the options.
std::string thresholdOf(std::string_view options) {
  constexpr std::string_view option = "--threshold ";
  const std::size_t at = options.find(option);
  if (at == std::string_view::npos) return {};
  const std::string_view value = options.substr(at + option.size());
  // With no space after it, the value runs to the end of the options: both "--threshold 75" and
  // "--threshold 75 -q" give "75".
  return std::string(value.substr(0, value.find(' ')));
}

}  // namespace

void takeSummaryLine(FillSummary& summary, std::string_view line) {
  ++summary.lines;
  // The first line is tested for its opening alone; a lead on it is not looked for.
  if (summary.lines == 1) {
    summary.opened = line.starts_with(summaryOpening);
    return;
  }
  // For each lead the first line that gives a value wins, as a filled field closes its branch to
  // later lines.
  if (line.starts_with(summaryOptionsLead) && summary.threshold.empty()) {
    summary.threshold = thresholdOf(line.substr(summaryOptionsLead.size()));
  } else if (line.starts_with(summaryInputLead) && summary.inputDigest.empty()) {
    takeNamedDigest(line.substr(summaryInputLead.size()), summary.input, summary.inputDigest);
  } else if (line.starts_with(summaryOutputLead) && summary.outputDigest.empty()) {
    takeNamedDigest(line.substr(summaryOutputLead.size()), summary.output, summary.outputDigest);
  } else if (line.starts_with(summaryVerdictLead) && summary.verdict.empty()) {
    summary.verdict = line.substr(summaryVerdictLead.size());
  } else if (line.starts_with(summaryQuarterRunLead) && summary.quarterRun.empty()) {
    summary.quarterRun = line.substr(summaryQuarterRunLead.size());
  }
}

bool summaryComplete(const FillSummary& summary, std::string& fault) {
  // The tests stop at the first thing lacking, so fault names one. The input, the threshold and
  // the quarter run may be empty in a summary that passes.
  if (!summary.opened) {
    fault = "is no talven-fill summary: its first line does not name talven-fill";
  } else if (summary.outputDigest.empty()) {
    fault = "is no whole talven-fill summary: it names no output with its SHA-256";
  } else if (summary.verdict.empty()) {
    fault = "is no whole talven-fill summary: it has no verdict before substitution";
  } else {
    return true;
  }
  return false;
}

bool fitBeforeSubstitution(const FillSummary& summary) {
  // Both tests are needed, as a verdict can begin with "every " and still advise against the file.
  // An empty verdict gives false.
  return summary.verdict.starts_with("every ") &&
         summary.verdict.find("should not be used") == std::string::npos;
}

}  // namespace talven::companion
