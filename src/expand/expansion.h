// The expansion option: every observation of the input file becomes one
// card-image line of the output file, in input order.
#pragma once

#include "expand/card_image.h"
#include "records/surface_record.h"

namespace talven {

void runExpansion();

// Converts the record in hand. A missing opaque cover is replaced by the
// total cover (in `record` too) or, failing that, derived from the ceiling.
// `lineNumber` names the record's line if a wind speed or temperature is
// not a whole number.
CardImageRecord expandRecord(SurfaceRecord& record, LineNumber lineNumber = 0);

}  // namespace talven
