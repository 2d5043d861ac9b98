// A line's record columns as OUTPUT starts from them.
#pragma once

#include <string_view>

#include "core/surface_record.h"

namespace talven::fill {

// Whether a comma in columns 1-13 moves the text fields away from columns
// 14-28 (the field rules let a comma end an integer field early).
bool commaInDateColumns(std::string_view characters);

// The line's 28 record columns with its text fields in columns 14-28: its
// own characters, filled with blanks, or, when a comma moves its fields,
// the record laid out again from the fields the rules cut.
void recordColumnsOf(std::string_view characters, RecordColumns& columns);

}  // namespace talven::fill
