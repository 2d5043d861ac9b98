// A fill's OUTPUT judged with the log and the summary of the fill that
// made it (--fill-log, --fill-summary): both are read and held to FILE's
// bytes before anything is written, the summary by the SHA-256 it names
// for OUTPUT, the log row by row; the report and the page then say that
// their figures are after substitution, list every value substituted by
// its rule, count them by quarter, and give the verdict the summary gives
// the input before substitution.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "check/file_check.h"
#include "check/options.h"
#include "check/report_text.h"
#include "companion/fill_summary.h"
#include "core/record_layouts.h"

namespace talven::check {

// A value the fill put where the input had none, as OUTPUT holds it.
struct SubstitutedValue {
  int hour = 0;  // true hour
  ObservationField field = ObservationField::ceiling;
  std::uint8_t width = 0;       // of `value`
  std::array<char, 3> value{};  // as wide as the widest value field
};

struct RuleSubstitutions {
  std::string rule;  // the log's word for it
  FindingList<SubstitutedValue> values;
};

struct Substitutions {
  std::string log;  // the names as given
  std::string summaryFile;
  companion::FillSummary summary;
  std::vector<RuleSubstitutions> rules;  // in the order each first comes in the log
  std::vector<int> hours;                // each value's true hour, in order
  std::int64_t values = 0;
};

// With --fill-log and --fill-summary given, reads both and holds them to
// the run's one FILE; false, with the first mismatch said, when they are
// not FILE's or cannot be read. Without them: true, nothing read.
bool readSubstitutions(const CheckOptions& options, Substitutions& substitutions);

// Whether a run reads substitutions at all.
inline bool substitutionsAsked(const CheckOptions& options) { return !options.fillLog.empty(); }

// The report's lines under the file's name, each ending in CR LF: what
// the figures are, and the files they came from.
std::string substitutionLines(const Substitutions& substitutions);

// The verdict's last part: the summary's verdict before substitution.
std::string substitutedVerdict(const Substitutions& substitutions);

// The values substituted in the check's `period`th quarter (or month).
std::int64_t substitutionsIn(const FileCheck& check, std::size_t period);

// The quarter table from `tableStart` on in `out`, each of its lines given
// a last column of the values substituted.
void appendSubstitutionColumn(const FileCheck& check, std::size_t tableStart, std::string& out);
inline constexpr std::string_view substitutionColumnName = "substituted";

// "1989-06-01 01 temperature ' 47'".
std::string substitutedValueText(const SubstitutedValue& value);

// "values substituted: 12, by 2 rules".
std::string substitutionsHeading(const Substitutions& substitutions);

// Each rule's list: `visit(heading, list, text)` as forEachList gives the
// other lists; nothing for a check without substitutions.
template <typename Visit>
void forEachSubstitutionList(const FileCheck& check, Visit visit) {
  if (check.substitutions == nullptr) return;
  for (const RuleSubstitutions& rule : check.substitutions->rules) {
    visit(countHeading("substituted by " + rule.rule, rule.values.count), rule.values,
          [](const SubstitutedValue& value) { return substitutedValueText(value); });
  }
}

}  // namespace talven::check
