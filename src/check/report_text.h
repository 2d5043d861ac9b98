// The plain text report of a file and the CSV rows, every line ending in
// CR LF on every system.
#pragma once

#include <string>

#include "check/file_check.h"
#include "core/threshold.h"

namespace talven::check {

inline constexpr std::string_view reportLineEnd = "\r\n";

// The quarter (or month) table and the verdict, then the lists.
void appendTextReport(const FileCheck& check, const Threshold& threshold, std::string& out);

// The CSV header line.
void appendCsvHeader(bool monthly, std::string& out);

// One row per quarter (or month) of the file; for a file with no hour to
// judge, one row with no year, no quarter and no figures.
void appendCsvRows(const FileCheck& check, const Threshold& threshold, std::string& out);

// That row for a file that could not be read.
void appendCsvRowOfNoHours(std::string_view name, std::string& out);

// Whether every quarter (or month) meets the threshold; false for a file
// with no hour to judge.
bool everyPeriodMeets(const FileCheck& check, const Threshold& threshold);

// "1989 Q1" or "1989-01".
std::string periodLabel(const PeriodCounts& counts, bool monthly);

}  // namespace talven::check
