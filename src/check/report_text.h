// The plain text report of a file and the CSV rows, every line ending in
// CR LF on every system.
#pragma once

#include <functional>
#include <string>

#include "check/file_check.h"
#include "core/quarter_table.h"
#include "core/station_choice.h"
#include "core/text_builder.h"
#include "core/threshold.h"

namespace talven::check {

// Text handed on (and cleared) as it grows, so that a list of every entry
// takes no more memory than a block of text.
using TextSpill = std::function<void(std::string&)>;
inline constexpr std::size_t spillSize = 65536;

// The quarter (or month) table and the verdict, then the lists; gives the
// failure of a spooled list that could not be read back.
platform::Failure appendTextReport(const FileCheck& check, const Threshold& threshold,
                                   std::string& out, const TextSpill& spill);

// The report's opening lines (the file, notes on its name and text, the
// station, the period) and the lines of the quarters short of the
// threshold, each line ending in CR LF.
void appendSummary(const FileCheck& check, std::string& out);
void appendShortfalls(const FileCheck& check, const Threshold& threshold, std::string& out);

// The CSV header line.
void appendCsvHeader(const CheckSettings& settings, std::string& out);

// One row per quarter (or month) of the file; for a file with no hour to
// judge, one row with no year, no quarter and no figures.
void appendCsvRows(const FileCheck& check, const Threshold& threshold, std::string& out);

// That row for a file that could not be read.
void appendCsvRowOfNoHours(std::string_view name, std::string& out);

// Whether every quarter (or month) meets the threshold; false for a file
// with no hour to judge.
bool everyPeriodMeets(const FileCheck& check, const Threshold& threshold);

// The texts of the report's entries, shared with the findings list.
std::string hourLabel(int trueHourNumber, HourConvention convention);  // "1989-03-04 05"
std::string indexLabel(const FileCheck& check, int hourIndex);
// A field's characters quoted, the way talven's reports quote them, every
// byte outside printable ASCII (and the quote and backslash) as \xNN.
std::string quoted(const char* characters, int width);
std::string dateFieldsText(const DateFinding& date);  // the date and hour as written
std::string stopText(const LineFailure& stop);        // "F6101 INVALID CHARACTER ..."
std::string mismatchText(const Mismatch& mismatch);   // "wind speed '5  ' reads 5, ..."
// What a file's text form does to talven, and the remedy; for a plain one, nothing.
std::string_view textFormNote(TextForm form);
std::string countHeading(std::string_view what, std::int64_t count);  // "repeated hours: 3"

// How the file's two-digit years are read, for a file with a date after
// 1995 ("two-digit years: read as 1950-2049; 24 records after 1995, from
// line 5"); empty for any other.
std::string yearsReadingText(const FileCheck& check);
std::string gapsHeading(const FileCheck& check);
std::string otherStationsHeading(const FileCheck& check);
std::string gapText(const FileCheck& check, const Gap& gap);
std::string repeatText(const FileCheck& check, const HourFinding& repeat);
std::string outOfOrderText(const FileCheck& check, const HourFinding& finding);
std::string stationRunText(const StationRun& run);
// "read as CD144 card images (--cards)": which reading was chosen, and how.
std::string_view readingText(const ReadingChoice& reading);
// The column ranges no card uses, and what a card reader makes of them.
std::string blankColumnsText(const FileCheck& check);
// Of observations, the opaque covers the expansion derives from the
// ceiling alone; of cards, that such covers may count as valid.
std::string coverNote(const FileCheck& check);
// "line 5, columns 41-42, wind speed '5 '".
std::string undecodableText(const UndecodableField& field);

// Every list of a report but the range notes, in the report's order:
// `visit(heading, list, text)`, `text(entry)` being an entry's line.
template <typename Visit>
void forEachList(const FileCheck& check, Visit visit) {
  const auto lineText = [](std::int64_t line) { return "line " + std::to_string(line); };
  if (check.reading.reading == FileReading::cards) {
    visit(countHeading("cards whose station or date columns do not read", check.stops.count),
          check.stops, [](const LineFailure& stop) { return stopText(stop); });
    visit(countHeading("card fields no code reads", check.undecodable.count), check.undecodable,
          [](const UndecodableField& field) { return undecodableText(field); });
    visit(countHeading("observation lines among the cards", check.otherKindLines.count),
          check.otherKindLines, lineText);
  } else {
    visit(countHeading("lines on which the expansion stops", check.stops.count), check.stops,
          [](const LineFailure& stop) { return stopText(stop); });
    visit(
        countHeading("values whose card field does not read back the same", check.mismatches.count),
        check.mismatches, [](const Mismatch& mismatch) {
          return "line " + std::to_string(mismatch.line) + ", " + mismatchText(mismatch);
        });
    visit(countHeading("card lines among the observations", check.otherKindLines.count),
          check.otherKindLines, lineText);
  }
  visit(gapsHeading(check), check.gaps, [&check](const Gap& gap) { return gapText(check, gap); });
  visit(countHeading("repeated hours", check.repeats.count), check.repeats,
        [&check](const HourFinding& repeat) { return repeatText(check, repeat); });
  visit(countHeading("records out of order", check.outOfOrder.count), check.outOfOrder,
        [&check](const HourFinding& finding) { return outOfOrderText(check, finding); });
  visit(otherStationsHeading(check), check.otherStations,
        [](const StationRun& run) { return stationRunText(run); });
  visit(countHeading("impossible dates", check.impossibleDates.count), check.impossibleDates,
        [](const DateFinding& date) {
          return "line " + std::to_string(date.line) + ", " + dateFieldsText(date);
        });
  visit(countHeading(check.reading.reading == FileReading::cards
                         ? "blank lines"
                         : "blank lines (the expansion writes a card of zeros)",
                     check.blankLines.count),
        check.blankLines, lineText);
  visit(coverlessHeading(check), check.coverless,
        [&check](const CoverlessRecord& record) { return coverlessText(check, record); });
}

// "expands cleanly; in sequence; every quarter meets 90", as the verdict
// line gives it.
std::string verdictText(const FileCheck& check, const Threshold& threshold);

}  // namespace talven::check
