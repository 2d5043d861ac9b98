// The inventory of gaps in talven-check's report, page and CSV file: the
// core's table and CSV over the stretches the check counted.
#pragma once

#include <string>

#include "check/file_check.h"

namespace talven::check {

// The table and a blank line after it; nothing for a file with no hour to
// judge.
void appendGapReport(const FileCheck& check, std::string& out);

// The page's section of the same rows.
void appendGapSection(const FileCheck& check, std::string& out);

// The CSV file of --gaps.
void appendGapFile(const FileCheck& check, std::string& out);

}  // namespace talven::check
