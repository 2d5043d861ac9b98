// The expansion option: every observation of the input file becomes one
// card-image line of the output file, in input order.
#pragma once

namespace talven {

// A wind speed or temperature that is not a whole number stops the run
// (READ, "internal", the record's line and the field's columns) before any
// of its card is written.
void runExpansion();

}  // namespace talven
