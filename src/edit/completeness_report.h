// The edit option: a screen report of every missing value of the input
// file, one line per missing field.
#pragma once

#include <array>
#include <string_view>

#include "records/output_line.h"
#include "records/surface_record.h"

namespace talven {

void runEdit();

// The 49-column report line: 3X, I5.5, 1X, 4(I2.2, 1X), A28.
OutputLine formatReportLine(const SurfaceRecord& record, std::string_view message);

// Columns 1-21 of the report line, the same on every line of a record:
// 3X, I5.5, 1X, 4(I2.2, 1X).
inline constexpr int reportPrefixWidth = 21;
using ReportPrefix = std::array<char, reportPrefixWidth>;
ReportPrefix reportPrefix(const SurfaceRecord& record);

// The prefix, then the message from column 22.
OutputLine reportLine(const ReportPrefix& prefix, std::string_view message);

// Writes the record's report lines in the fixed order; sets `noteDue` when
// a starred opaque-cover line is written.
void reportMissingFields(const SurfaceRecord& record, bool& noteDue);

}  // namespace talven
