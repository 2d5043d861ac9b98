// Integer fields: cutting one from an input line (Iw) and laying one out in
// fixed columns (Iw.m).
#pragma once

#include <cstdint>

#include "records/input_line.h"

namespace talven {

// Cuts an integer field of `width` columns at the line's current column and
// moves past it. Blanks and tabs are ignored wherever they stand, leading
// zeros are ignored, a comma ends the field early (and is consumed), and
// the line end ends it without being consumed. The gathered characters are
// an optional sign, decimal digits, and optionally "#" and digits of the
// base the decimal digits gave (none: 16). Anything else stops the run:
// 6101 for a character that cannot be there, 6100 for a magnitude above
// 2147483647, 6302 for a second "#", 6303 for a base outside 2 to 36.
std::int32_t readIntegerField(InputLine& line, int width);

// Writes `value` into `out[0..width)`: at least `minimumDigits` digits,
// right-aligned, a minus sign for a negative value, and `width` asterisks
// when sign and digits do not fit.
void writeIntegerField(std::int32_t value, int width, int minimumDigits, char* out);

}  // namespace talven
