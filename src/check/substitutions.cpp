// Reading the log and the summary, and holding them to FILE in one pass
// over it that also gives its SHA-256.
#include "check/substitutions.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "companion/block_relay.h"
#include "companion/fill_log_reader.h"
#include "companion/input_passes.h"
#include "companion/run.h"
#include "core/calendar.h"
#include "core/surface_record.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

using companion::complain;
using companion::LoggedRow;
using companion::PassInput;

// A row that says what OUTPUT holds at an hour: a record whole, or a
// field's columns.
struct RowCheck {
  // Kept because the checks are sorted by hour, while the mismatch reported is the earliest one in
  // the log.
  std::int64_t logLine = 0;
  int hour = 0;                           // true hour
  std::optional<ObservationField> field;  // none: the record whole
  std::string now;
  // Set once FILE has shown a record at this hour, whether or not it matched. A check left unset
  // has no record to be held to.
  bool checked = false;
  bool superseded = false;  // a later row says what the same field (or record) became
};

// The whole record has a key of its own, so it is never taken for a row of a field in the same
// hour.
int fieldKey(const RowCheck& check) { return check.field ? static_cast<int>(*check.field) : -1; }

// The log line is left out on purpose of the order: two rows of one field in one hour count as
// equal, which is how orderChecks knows them.
bool sooner(const RowCheck& a, const RowCheck& b) {
  return a.hour != b.hour ? a.hour < b.hour : fieldKey(a) < fieldKey(b);
}

// In hour order; of the rows of one field in one hour (a value made blank,
// then filled) the last in the log is what OUTPUT holds.
void orderChecks(std::vector<RowCheck>& checks) {
  std::stable_sort(checks.begin(), checks.end(), sooner);
  for (std::size_t at = 0; at + 1 < checks.size(); ++at) {
    // In sorted order a row that is not sooner than the next is equal to it.
    checks[at].superseded = !sooner(checks[at], checks[at + 1]);
  }
}

// The first row that does not match, by its line in the log.
struct FirstMismatch {
  std::int64_t logLine = 0;  // 0: none yet
  std::string reason;

  void offer(std::int64_t line, std::string text) {
    if (logLine != 0 && logLine <= line) return;
    logLine = line;
    reason = std::move(text);
  }
};

// A file's bytes a block at a time, to `take` until it says stop; false,
// with the message written, when the file cannot be read.
template <typename Take>
bool readBlocks(const std::string& name, Take take) {
  PassInput input;
  const companion::PassInputClosed closed{input};
  if (!companion::openedPassInput(input, name) || !companion::preparedForPasses(input)) {
    return false;
  }
  std::vector<char> block(65536);
  // Each block is read at its own offset from the input's start. A block may end in the middle of
  // a line, so `take` must carry the rest over to its next call.
  for (std::uint64_t offset = 0;;) {
    int count = 0;
    const platform::Failure failure = platform::readAt(
        input.handle, input.start + offset, block.data(), static_cast<int>(block.size()), count);
    companion::stopIfInterruptedBy(failure);
    if (failure.failed()) {
      companion::complainOf(name, failure);
      return false;
    }
    if (count == 0) return true;
    companion::stopIfInterrupted();
    offset += static_cast<std::uint64_t>(count);
    // A stop asked for by `take` is still a successful read: the caller knows why it stopped and
    // writes its own message.
    if (!take(std::string_view(block.data(), static_cast<std::size_t>(count)))) return true;
  }
}

// More than any line of a summary a reader looks for.
constexpr std::size_t longestSummaryLine = 65536;

bool readSummary(const std::string& name, companion::FillSummary& summary) {
  std::string line;
  const bool read = readBlocks(name, [&](std::string_view bytes) {
    for (const char byte : bytes) {
      if (byte != '\n') {
        // Bytes beyond the limit are dropped up to the next line feed, so a file without line ends
        // cannot fill the memory.
        if (line.size() < longestSummaryLine) line += byte;
        continue;
      }
      if (line.ends_with('\r')) line.pop_back();
      takeSummaryLine(summary, line);
      line.clear();
    }
    return true;
  });
  if (!read) return false;
  // The last line may have no line feed after it.
  if (!line.empty()) takeSummaryLine(summary, line);
  std::string fault;
  // Completeness can be judged only after the last line, since any line may bring a missing item.
  if (summaryComplete(summary, fault)) return true;
  complain(name, fault);
  return false;
}

// Takes digits alone, with no sign or blank, and checks the length itself. From "1989-01-01", two
// digits at place 5 give 1. After a failure the value may hold part of the number and must not be
// used.
bool readDigits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  if (from + count > text.size()) return false;
  for (std::size_t at = from; at < from + count; ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}

// The true hour of a row's date (YYYY-MM-DD) and hour (00-23).
std::optional<int> hourOfRow(const LoggedRow& row) {
  int year = 0, month = 0, day = 0, hour = 0;
  // The lengths are tested first, as the characters at places 4 and 7 are read directly after.
  if (row.date.size() != 10 || row.date[4] != '-' || row.date[7] != '-' || row.hour.size() != 2 ||
      !readDigits(row.date, 0, 4, year) || !readDigits(row.date, 5, 2, month) ||
      !readDigits(row.date, 8, 2, day) || !readDigits(row.hour, 0, 2, hour) || year < 1950 ||
      year > 2049 || hour > 23) {
    return std::nullopt;
  }
  // dayNumber is given the year's last two digits. The range 1950 to 2049 has each pair once, so
  // none is ambiguous: 50 is 1950 and 49 is 2049. A negative day means that the date is not
  // usable.
  const int days = dayNumber(year % 100, month, day);
  if (days < 0) return std::nullopt;
  return days * 24 + hour;
}

// None is the answer for "record" as well as for an unknown name; takeRow tells the two apart.
std::optional<ObservationField> valueFieldNamed(std::string_view name) {
  for (const ObservationField field : valueFields) {
    if (csvFieldName(field) == name) return field;
  }
  return std::nullopt;
}

std::string lineText(std::int64_t line) { return "line " + std::to_string(line); }

void addSubstitution(Substitutions& substitutions, const LoggedRow& row, ObservationField field,
                     int hour, bool keepAll) {
  SubstitutedValue value;
  value.hour = hour;
  value.field = field;
  // The value is kept in an array of fixed size, so its length is stored beside it and a longer
  // text is cut to fit.
  value.width = static_cast<std::uint8_t>(std::min(row.now.size(), value.value.size()));
  std::copy_n(row.now.begin(), value.width, value.value.begin());
  auto rule = std::find_if(substitutions.rules.begin(), substitutions.rules.end(),
                           [&row](const RuleSubstitutions& each) { return each.rule == row.rule; });
  if (rule == substitutions.rules.end()) {
    substitutions.rules.emplace_back();
    // Adding a rule may move the vector's storage, so the iterator is taken anew. Rules stay in
    // the order in which the log first names them.
    rule = substitutions.rules.end() - 1;
    rule->rule = row.rule;
  }
  rule->values.add(value, keepAll);
  // One entry for each value, not for each hour: two fields filled in hour 5 give 5 twice, and
  // substitutionsIn counts both.
  substitutions.hours.push_back(hour);
  ++substitutions.values;
}

// Each row that names what OUTPUT holds at an hour becomes a check; each
// that put a value in a field is a substitution.
bool takeRow(const LoggedRow& row, bool keepAll, Substitutions& substitutions,
             std::vector<RowCheck>& checks, std::string& fault) {
  // Such rows say nothing that FILE could be held to. A row with only a date or only an hour is
  // not passed over: it goes on to hourOfRow and is refused.
  if (!row.hasNow || !row.nowIsFileText || (row.date.empty() && row.hour.empty())) return true;
  const std::optional<int> hour = hourOfRow(row);
  if (!hour) {
    fault = lineText(row.logLine) + " has no date and hour a record can have: '" + row.date +
            "' '" + row.hour + "'";
    return false;
  }
  RowCheck check{row.logLine, *hour, valueFieldNamed(row.field), row.now};
  if (!check.field && row.field != "record") {
    fault = lineText(row.logLine) + " names no field of a record: " + row.field;
    return false;
  }
  // A value put where the input had none; a value laid out again is no
  // substitution.
  const auto blank = [](const std::string& text) {
    // An empty text counts as blank too.
    return text.find_first_not_of(' ') == std::string::npos;
  };
  // A field changed from blanks to "0123" is a substitution. One changed from " 123" to "0123" is
  // not, nor is one made blank, but both are still checked against FILE.
  if (check.field && blank(row.was) && !blank(row.now)) {
    addSubstitution(substitutions, row, *check.field, *hour, keepAll);
  }
  checks.push_back(std::move(check));
  return true;
}

bool readLog(const std::string& name, bool keepAll, Substitutions& substitutions,
             std::vector<RowCheck>& checks) {
  companion::LogReading reading;
  std::string fault;
  bool wrong = false;
  // The first row refused sets `wrong`, which ends the reading of the log and keeps `fault` at the
  // reason for that row.
  const companion::TakeLoggedRow take = [&](const LoggedRow& row) {
    wrong = !takeRow(row, keepAll, substitutions, checks, fault);
    return !wrong;
  };
  const bool read = readBlocks(name, [&](std::string_view bytes) {
    wrong = wrong || !readLogBytes(reading, bytes, take, fault);
    return !wrong;
  });
  // readBlocks has already written its message, so none is added here.
  if (!read) return false;
  // The end of the log may complete a last row. It is not asked for after a fault, which it could
  // overwrite.
  if (!wrong) wrong = !finishLogReading(reading, take, fault);
  if (wrong) complain(name, fault);
  return !wrong;
}

std::string hourText(int hour) { return hourLabel(hour, HourConvention::zeroTo23); }

// Holds the checks of one hour to the first line of FILE at that hour.
void checkLine(std::string_view characters, std::vector<RowCheck>& checks, const std::string& file,
               FirstMismatch& first) {
  SurfaceRecord record;
  // A true result means that the line could not be cut into a record. Such a line is passed over
  // here, and a check for its hour can still fail for want of a record.
  if (cutSurfaceRecord(characters, record)) return;
  const int index = recordHourIndex(dayNumber(record.year, record.month, record.day), record.hour,
                                    HourConvention::zeroTo23);
  if (index < 0) return;
  // Compares hours alone. As the checks are sorted by hour first, those of one hour stand together
  // and a binary search finds them, whatever their fields.
  const auto atHour =
      std::equal_range(checks.begin(), checks.end(), RowCheck{0, index, {}, {}},
                       [](const RowCheck& a, const RowCheck& b) { return a.hour < b.hour; });
  // All checks of an hour are marked together, so the first one tells for the rest. A second line
  // of FILE at the same hour is thereby ignored.
  if (atHour.first == atHour.second || atHour.first->checked) return;
  RecordColumns columns;
  layOutRecord(record, columns.data());
  for (auto check = atHour.first; check != atHour.second; ++check) {
    check->checked = true;
    if (check->superseded) continue;
    // A field is taken from the record laid out again in its columns, a whole record from the
    // line's own characters.
    const std::string_view held =
        check->field ? fieldColumns(columns.data(), *check->field) : characters;
    if (held == check->now) continue;
    std::string what = check->field ? std::string(csvFieldName(*check->field)) : "the record";
    // The loop goes on after a mismatch, as a later check of this hour may stand earlier in the
    // log.
    first.offer(check->logLine,
                lineText(check->logLine) + " does not match " + shownName(file) + ": " + what +
                    " at " + hourText(check->hour) + " is " +
                    quoted(held.data(), static_cast<int>(held.size())) + " there, " +
                    quoted(check->now.data(), static_cast<int>(check->now.size())) + " in the log");
  }
}

// One pass over FILE: its SHA-256, and every check held to its lines.
bool readOutput(const std::string& file, std::vector<RowCheck>& checks, std::string& digest,
                FirstMismatch& first) {
  PassInput input;
  const companion::PassInputClosed closed{input};
  if (!companion::openedPassInput(input, file) || !companion::preparedForPasses(input)) {
    return false;
  }
  companion::BlockRelay relay;
  companion::InputPass pass;
  if (!companion::passed(file, companion::startPass(pass, input, &relay))) return false;
  const NextLine last = companion::scanLines(
      pass, surfaceRecordWidth,
      [&](const companion::ScannedLine& line) { checkLine(line.characters, checks, file, first); });
  if (last.outcome == LineOutcome::failed && !companion::passed(file, last.failure)) return false;
  // Set only when the pass has reached the end of FILE; after a failure the caller's digest is
  // unchanged.
  digest = relay.finishAsHex();
  return true;
}

// Lets a summary give its digest in either letter case. Only the letters A to Z are changed.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool thresholdsAgree(const CheckOptions& options, const Substitutions& substitutions) {
  const std::string& given = substitutions.summary.threshold;
  Threshold fill;
  // Cross multiplication compares the two exactly, without division: "90" as 90 over 1 and "90.0"
  // as 900 over 10 agree, both products being 900. A threshold that is empty or cannot be parsed
  // gives nothing to compare, and the run goes on.
  if (given.empty() || !parseThreshold(given, fill) ||
      fill.scaled * options.threshold.scale == options.threshold.scaled * fill.scale) {
    return true;
  }
  complain(substitutions.summaryFile, "judged the input before substitution by --threshold " +
                                          given + ", this run by " + options.thresholdText +
                                          ": give --threshold " + given);
  return false;
}

}  // namespace

// When no substitutions are asked for, this succeeds and leaves `substitutions` as it was.
// Otherwise the summary comes first, so that a wrong threshold is reported before the log and FILE
// are read.
bool readSubstitutions(const CheckOptions& options, Substitutions& substitutions) {
  if (!substitutionsAsked(options)) return true;
  const std::string& file = options.files.front();
  substitutions.log = options.fillLog;
  substitutions.summaryFile = options.fillSummary;
  if (!readSummary(options.fillSummary, substitutions.summary) ||
      !thresholdsAgree(options, substitutions)) {
    return false;
  }
  std::vector<RowCheck> checks;
  // Every value is kept only when the full listing or an HTML page is wanted.
  if (!readLog(options.fillLog, options.all || !options.html.empty(), substitutions, checks)) {
    return false;
  }
  // Must come before readOutput, as checkLine searches the checks by halves.
  orderChecks(checks);
  std::string digest;
  FirstMismatch first;
  if (!readOutput(file, checks, digest, first)) return false;
  const companion::FillSummary& summary = substitutions.summary;
  // Tested before any mismatch is reported: if the summary belongs to another output, that
  // explains the mismatches better than a single row does.
  if (lowerCase(summary.outputDigest) != digest) {
    complain(options.fillSummary, "is the summary of output " + summary.output + ", SHA-256 " +
                                      summary.outputDigest + ", not of " + shownName(file) +
                                      ", SHA-256 " + digest);
    return false;
  }
  // Checks whose hour never came up in FILE. They go through the same offer, so the earliest line
  // of the log is named whichever way it failed.
  for (const RowCheck& check : checks) {
    if (check.checked || check.superseded) continue;
    first.offer(check.logLine, lineText(check.logLine) + " does not match " + shownName(file) +
                                   ": it has no record at " + hourText(check.hour));
  }
  if (first.logLine != 0) {
    complain(options.fillLog, first.reason);
    return false;
  }
  // The values were added in log order; substitutionsIn needs them ascending.
  std::sort(substitutions.hours.begin(), substitutions.hours.end());
  return true;
}

std::string substitutionLines(const Substitutions& substitutions) {
  const companion::FillSummary& summary = substitutions.summary;
  std::string lines;
  appendParts(lines, "after substitution: talven-fill's output of ", summary.input, ", SHA-256 ",
              summary.inputDigest, reportLineEnd);
  appendParts(lines, "substituted: ", substitutions.values, " value",
              substitutions.values == 1 ? "" : "s", ", by the log ", shownName(substitutions.log),
              "; the figures are after substitution, the verdict the input's before it, by the "
              "summary ",
              shownName(substitutions.summaryFile), reportLineEnd);
  return lines;
}

// The verdict is the summary's, not one drawn from this run's figures, which already include the
// substituted values.
std::string substitutedVerdict(const Substitutions& substitutions) {
  const companion::FillSummary& summary = substitutions.summary;
  std::string verdict = "the input before substitution: " + summary.verdict;
  if (!summary.quarterRun.empty()) appendParts(verdict, "; ", summary.quarterRun);
  return verdict;
}

// A period runs up to the start of the next, the last one up to periodEnd, with the end excluded.
// With hours 5, 5, 30 and 50 and periods from 0 and 48, the first holds 3 values and the second 1.
// A period past the last gives 0.
std::int64_t substitutionsIn(const FileCheck& check, std::size_t period) {
  if (check.substitutions == nullptr || period >= check.periods.size()) return 0;
  const int start = check.periods[period].start;
  const int end =
      period + 1 < check.periods.size() ? check.periods[period + 1].start : check.periodEnd;
  const std::vector<int>& hours = check.substitutions->hours;
  return std::lower_bound(hours.begin(), hours.end(), end) -
         std::lower_bound(hours.begin(), hours.end(), start);
}

// Needs the table to be the last thing in `out`, with one heading line and then one line for each
// period in order.
void appendSubstitutionColumn(const FileCheck& check, std::size_t tableStart, std::string& out) {
  if (check.substitutions == nullptr || tableStart >= out.size()) return;
  std::vector<std::string> lines;
  std::size_t widest = 0;
  for (std::size_t at = tableStart; at < out.size();) {
    // Without a line end the search gives the largest size, which the minimum brings back to the
    // end of the text.
    const std::size_t end = std::min(out.find(reportLineEnd, at), out.size());
    // Copied, as the table is cut from `out` before it is written again with the new column.
    lines.emplace_back(out, at, end - at);
    widest = std::max(widest, lines.back().size());
    at = end + reportLineEnd.size();
  }
  out.resize(tableStart);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // Padded to the widest line, so that the new column lines up even where the lines differ in
    // length.
    appendLeftAligned(out, lines[line], widest);
    out += "  ";
    if (line == 0) {
      out += substitutionColumnName;
    } else {
      appendRightAligned(out, decimalText(substitutionsIn(check, line - 1)).view(),
                         substitutionColumnName.size());
    }
    out += reportLineEnd;
  }
}

// The stored width is passed on, as the array may be longer than the value in it.
std::string substitutedValueText(const SubstitutedValue& value) {
  std::string text = hourText(value.hour);
  appendParts(text, " ", csvFieldName(value.field), " ", quoted(value.value.data(), value.width));
  return text;
}

std::string substitutionsHeading(const Substitutions& substitutions) {
  std::string heading = countHeading("values substituted", substitutions.values);
  const std::size_t rules = substitutions.rules.size();
  // With no rules the heading ends after the count of values.
  if (rules > 0) appendParts(heading, ", by ", rules, rules == 1 ? " rule" : " rules");
  return heading;
}

}  // namespace talven::check
