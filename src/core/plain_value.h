// The plain form of a value field, the way a program writes a value it
// makes itself (talven-fill's rewritten and filled values, talven-import's
// converted ones): a ceiling three digits, a wind direction two, the
// others right-aligned with blanks, each a form every card reader reads
// back as the same value.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/record_layouts.h"

namespace talven {

// The ceiling of no cloud, as the expansion knows it.
inline constexpr std::string_view unlimitedCeilingText = "---";

// Writes `value` in its plain form: `out` gets the field's width of
// characters.
void writePlainValue(ObservationField field, std::int32_t value, char* out);

}  // namespace talven
