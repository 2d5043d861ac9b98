// Laying out the summary.
#include "fill/fill_report.h"

#include "companion/fill_summary.h"
#include "core/quarter_run.h"
#include "core/quarter_table.h"
#include "core/station_choice.h"
#include "core/text_builder.h"
#include "fill/donors.h"
#include "fill/fill_gaps.h"
#include "fill/page_command.h"
#include "talven_version.h"

namespace talven::fill {
namespace {

void endLine(std::string& out) { out += reportLineEnd; }

// The digests are printed as the report holds them, so they must be set before this runs:
// fillWithOptions finishes OUTPUT first and only then copies its digest into the report. The log
// is named without a digest.
void appendFiles(const FillReport& report, std::string& out) {
  appendParts(out, "talven-fill ", talvenVersion, reportLineEnd);
  appendParts(out, companion::summaryOptionsLead, report.optionsText, reportLineEnd);
  appendParts(out, companion::summaryInputLead, shownName(report.input),
              companion::summaryDigestLead, report.inputDigest, reportLineEnd);
  appendParts(out, companion::summaryOutputLead, shownName(report.output),
              companion::summaryDigestLead, report.outputDigest, reportLineEnd);
  appendParts(out, "log ", shownName(report.log), reportLineEnd);
  // A summary kept in a file can be handed to talven-check with OUTPUT.
  if (!report.summary.empty())
    appendPageCommand({report.output, report.log, report.summary, report.threshold.text}, out);
}

// Each thing not known ends the section early: without a station there is no period line either,
// and with a station but no period the station line still stands.
void appendPeriod(const FillReport& report, std::string& out) {
  if (!report.stationKnown) {
    appendParts(out, "no record of any station in ", report.linesRead, " lines read",
                reportLineEnd);
    return;
  }
  appendParts(out, "station ", stationText(report.station),
              report.stationChosen ? " (the station with the most records)" : "", ", ",
              report.stationRecords, " of ", report.linesRead, " lines read", reportLineEnd);
  if (!report.periodKnown) {
    appendParts(out, "no hour of the period: nothing to write", reportLineEnd);
    return;
  }
  // Both ends belong to the period, hence the + 1: true hours 100 to 123 make 24 hours. The two
  // labels count hours 0-23 whatever the input's convention, which is why that convention is named
  // apart.
  appendParts(out, "period ", hourLabel(report.periodFirst), " to ", hourLabel(report.periodLast),
              ", ", report.periodLast - report.periodFirst + 1, " hours; the input's hours ",
              report.convention == HourConvention::oneTo24 ? "1-24" : "0-23", reportLineEnd);
}

// Judged on the quarters before substitution alone, so nothing the fill puts in can better the
// verdict. The same quarters and threshold decide fitBeforeSubstitution, and through it the exit
// status.
void appendVerdict(const FillReport& report, std::string& out) {
  out += companion::summaryVerdictLead;
  constexpr std::string_view unfit = "; the file should not be used for a model run";
  if (report.before.empty()) {
    appendParts(out, "no hour to judge", unfit, reportLineEnd);
    return;
  }
  std::string below;
  for (const PeriodCounts& counts : report.before) {
    // Only quarters that fail are gathered, so an empty list after the loop means that every one
    // passed.
    if (periodMeets(counts, report.threshold)) continue;
    if (!below.empty()) below += ", ";
    below += periodLabel(counts, false);
  }
  if (below.empty()) {
    appendParts(out, "every quarter meets ", report.threshold.text, reportLineEnd);
  } else {
    appendParts(out, "below ", report.threshold.text, ": ", below, unfit, reportLineEnd);
  }
  // Written after a good verdict and a bad one alike; only a report with no quarter has returned
  // before this.
  appendParts(out, companion::summaryQuarterRunLead,
              quarterRunText(firstQuarterRun(report.before, false, report.threshold), false,
                             report.threshold),
              reportLineEnd);
}

// A row of counts: its name in a column `nameWidth` wide, the count right
// aligned in one `countWidth` wide.
void appendCountRow(std::string& out, std::string_view name, std::size_t nameWidth,
                    std::string_view count, std::size_t countWidth) {
  out += "  ";
  appendLeftAligned(out, name, nameWidth);
  appendRightAligned(out, count, countWidth);
}

// "  (ceiling 1, total_cover 1)": the fields of a kind of change whose
// rows are all the fields'.
void appendFieldCounts(const std::array<std::int64_t, 1 + valueFieldCount>& columns,
                       std::string& out) {
  // Column 0 counts record rows. With {2, 1, 0, ...} the row's total is 3, and a bracket naming
  // one field with 1 would not account for it, so none is written.
  if (columns[0] != 0) return;
  bool any = false;
  for (const ObservationField field : valueFields) {
    // The + 1 steps over the record column to the field's own.
    const std::int64_t count = columns[valueIndex(field) + 1];
    if (count == 0) continue;
    // The first field with a count opens the bracket and later ones follow a comma; the same flag
    // tells whether there is a bracket to close.
    appendParts(out, any ? ", " : "  (", csvFieldName(field), " ", count);
    any = true;
  }
  if (any) out += ')';
}

void appendChanges(const FillReport& report, std::string& out) {
  appendParts(out, "changes, a row of the log each:", reportLineEnd);
  // Rows come in the order of the enum. changeKinds is reckoned from byteOrderMark, so a kind
  // added after it would be neither counted nor listed.
  for (int kind = 0; kind < changeKinds; ++kind) {
    const auto& columns = report.changes[static_cast<std::size_t>(kind)];
    std::int64_t total = 0;
    for (const std::int64_t count : columns) total += count;
    // This kind is hidden by its count, the next two by the run's options: a run with donors shows
    // its from-station row even at 0.
    if (static_cast<Change>(kind) == Change::byteOrderMark && total == 0) continue;
    if (static_cast<Change>(kind) == Change::fromStation && report.donors == nullptr) continue;
    if (static_cast<Change>(kind) == Change::interpolated && !report.interpolating) continue;
    // The longest name, derived-by-expansion, has 20 characters, so 22 columns keep it clear of
    // the count.
    appendCountRow(out, changeName(static_cast<Change>(kind)), 22, decimalText(total).view(), 9);
    if (total > 0) appendFieldCounts(columns, out);
    endLine(out);
  }
  const UnloggedChanges& unlogged = report.unlogged;
  appendParts(out, "changes not in the log:", reportLineEnd);
  const auto row = [&out](std::string_view what, std::string_view count) {
    appendCountRow(out, what, 45, count, 8);
    endLine(out);
  };
  row("line ends written as CR LF", decimalText(unlogged.lineEndsWritten).view());
  row("columns past 28 dropped", decimalText(unlogged.columnsDropped).view());
  row("short lines filled with blanks to 28 columns", decimalText(unlogged.linesFilled).view());
  row("final Ctrl-Z dropped", unlogged.endFillerDropped ? "yes" : "no");
}

}  // namespace

// The label is filled with blanks to its full width first, because writeHourLabel writes through a
// bare pointer and cannot make the string longer.
std::string hourLabel(int trueHourNumber) {
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(trueHourNumber, HourConvention::zeroTo23, label.data());
  return label;
}

// The names are literals, so the views stay good for the whole run. A value that is no kind gives
// an empty name.
std::string_view changeName(Change change) {
  switch (change) {
    case Change::impossibleDate: return "impossible-date";
    case Change::blankLine: return "blank-line";
    case Change::otherStation: return "other-station";
    case Change::outsidePeriod: return "outside-period";
    case Change::hour24: return "hour-24";
    case Change::hours1To24: return "hours-1-24";
    case Change::repeat: return "repeat";
    case Change::moved: return "moved";
    case Change::rewritten: return "rewritten";
    case Change::unreadable: return "unreadable";
    case Change::outOfRange: return "out-of-range";
    case Change::absent: return "absent";
    case Change::mean: return "mean";
    case Change::calm: return "calm";
    case Change::shorterArc: return "shorter-arc";
    case Change::persistence: return "persistence";
    case Change::interpolated: return "interpolated";
    case Change::derivedByExpansion: return "derived-by-expansion";
    case Change::fromStation: return "from-station";
    case Change::byteOrderMark: return "byte-order-mark";
  }
  return "";
}

bool fitBeforeSubstitution(const FillReport& report) {
  return everyPeriodMeets(report.before, report.threshold);
}

// writeSummaries may call this twice, for the summary file and then for the screen; the text is
// built afresh each time from a report that is not altered. The flush must leave its string empty,
// since the same string is appended to afterwards.
void writeSummary(const FillReport& report, const HourTable& table, const SummaryFlush& flush) {
  std::string out;
  appendFiles(report, out);
  appendPeriod(report, out);
  endLine(out);
  // With no quarter the tables are left out, but the verdict and the changes still follow.
  if (!report.before.empty()) {
    appendParts(out, "before substitution (the input, as talven-check judges it):", reportLineEnd);
    appendQuarterTable(report.before, report.threshold, {}, out);
    endLine(out);
    appendGapTable(report.inputGaps, out);
    endLine(out);
    appendParts(out, "after substitution (OUTPUT):", reportLineEnd);
    appendQuarterTable(report.after, report.threshold, {}, out);
    endLine(out);
  }
  appendVerdict(report, out);
  endLine(out);
  appendChanges(report, out);
  endLine(out);
  if (report.donors != nullptr) appendDonorSection(report, *report.donors, out, flush);
  // The places are handed over bare, without placeAt's zeroing on first use, so the summary can be
  // made only once every hour of the period has been written: a stretch never asked for holds
  // whatever malloc gave.
  appendLeftForJudgement(report, table.places.get(), out, flush);
  // Hands on whatever has gathered since the last flush; without it the end of the summary would
  // be lost.
  flush(out);
}

}  // namespace talven::fill
