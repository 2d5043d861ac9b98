// The HTML page of a checked file, for a reviewer of a model run: one
// self-contained page, readable offline and without a script, holding the
// file's name and SHA-256, the station, the period, the verdict, the
// quarter table with every figure below the threshold marked and the
// failing figures named, every list whole (a long one scrolled on screen),
// the chart inline, and what the file was judged by.
#pragma once

#include <string>
#include <string_view>

#include "check/file_check.h"
#include "companion/output_file.h"
#include "core/threshold.h"

namespace talven::check {

// Writes the page through `page`, block by block; gives the failure of a
// spooled list that could not be read back.
platform::Failure writeHtmlReport(const FileCheck& check, const Threshold& threshold,
                                  std::string_view sha256, companion::OutputFile& page);

}  // namespace talven::check
