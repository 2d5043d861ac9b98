// The edit option: a screen report of every missing value of the input
// file, one line per missing field.
#pragma once

#include <string_view>

#include "records/output_line.h"
#include "records/surface_record.h"

namespace talven {

void runEdit();

// Shows the report lines of one record, given by its record columns, in
// the fixed order; sets `noteDue` when a starred opaque-cover line is
// shown.
void reportRecord(const char* recordColumns, bool& noteDue);

}  // namespace talven
