// The expansion option: every observation of the input file becomes one
// card-image line of the output file, in input order.
#pragma once

#include "expand/card_image.h"
#include "records/surface_record.h"

namespace talven {

void runExpansion();

// Writes the card of one record, given by its record columns, to the
// output file. A wind speed or temperature that is not a whole number
// stops the run (READ, "internal", the record's line and the field's
// columns) before any of the card is written.
void writeCard(const char* recordColumns);

}  // namespace talven
