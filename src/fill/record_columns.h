// A line's record columns as OUTPUT starts from them.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/surface_record.h"

namespace talven::fill {

// Columns 1-5 of a station: I5.5 where the number fits, else I5 (a
// negative one), so that they read back as the number.
void writeStationColumns(std::int32_t station, char* columns);

// The 28 record columns of a line whose date columns read: its text fields
// in columns 14-28 (from the fields the rules cut where a comma in the date
// columns moved them), its date columns as they stand when they are
// digits, else laid out again as digits. Gives whether that changed them.
bool recordColumnsOf(std::string_view characters, RecordColumns& columns);

}  // namespace talven::fill
