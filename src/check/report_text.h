// The plain text report of a file and the CSV rows, every line ending in
// CR LF on every system.
#pragma once

#include <functional>
#include <string>

#include "check/file_check.h"
#include "core/threshold.h"

namespace talven::check {

inline constexpr std::string_view reportLineEnd = "\r\n";

// Text handed on (and cleared) as it grows, so that a list of every entry
// takes no more memory than a block of text.
using TextSpill = std::function<void(std::string&)>;
inline constexpr std::size_t spillSize = 65536;

// The quarter (or month) table and the verdict, then the lists; gives the
// failure of a spooled list that could not be read back.
platform::Failure appendTextReport(const FileCheck& check, const Threshold& threshold,
                                   std::string& out, const TextSpill& spill);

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
std::string stationText(std::int32_t station);  // five digits where they fit
// A field's characters quoted, the way talven's reports quote them, every
// byte outside printable ASCII (and the quote and backslash) as \xNN.
std::string quoted(const char* characters, int width);
std::string dateFieldsText(const DateFinding& date);  // the date and hour as written
std::string stopText(const LineFailure& stop);        // "F6101 INVALID CHARACTER ..."
std::string mismatchText(const Mismatch& mismatch);   // "wind speed '5  ' reads 5, ..."
// What a file's text form does to talven, and the remedy; for a plain one, nothing.
std::string_view textFormNote(TextForm form);
// RFC 4180: a field with a comma, a quote or a line end goes in quotes.
std::string csvField(std::string_view text);

// "1989 Q1" or "1989-01".
std::string periodLabel(const PeriodCounts& counts, bool monthly);

}  // namespace talven::check
