// --fill short: a temperature or a total cover missing in two hours in a
// row, between two hours that hold the input's own value of it, is put on
// the line between those two, each hour its own share of the way. Neither
// the wind nor the ceiling is filled so: a direction, a speed or a cloud
// base two hours on says little of the hours between.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fill/field_repair.h"
#include "fill/substitution.h"

namespace talven::fill {

// The fields of the hour filled and of the two hours on each side of it,
// as they were before any filling (an hour outside the period, or with no
// record, has every field blank): [2] is the hour itself.
inline constexpr std::size_t hoursAround = 5;
using OutcomesAround = std::array<const RecordOutcome*, hoursAround>;

// Fills the hour's temperature and total cover where each is missing in
// the hour and in one neighbour, and held by the hours on either side of
// the two. A total cover below the opaque cover the hour holds would
// contradict the hour's own sky, and is left for judgement.
void interpolateHour(const OutcomesAround& hours, HourFill& fill);

// `thirds` thirds of the way from `first` to `last`, to the whole unit,
// halves away from zero.
std::int32_t interpolatedValue(std::int32_t first, std::int32_t last, int thirds);

}  // namespace talven::fill
