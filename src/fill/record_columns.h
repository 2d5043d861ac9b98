// A line's record columns as OUTPUT starts from them.
#pragma once

#include <string_view>

#include "core/surface_record.h"

namespace talven::fill {

// The 28 record columns of a line whose date columns read: its text fields
// in columns 14-28 (from the fields the rules cut where a comma in the date
// columns moved them), its date columns as they stand when they are
// digits, else laid out again as digits. Gives whether that changed them.
bool recordColumnsOf(std::string_view characters, RecordColumns& columns);

}  // namespace talven::fill
