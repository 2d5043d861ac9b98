// The two-hour interpolation of --fill short.
#include "fill/interpolation.h"

#include <cstdlib>

namespace talven::fill {
namespace {

struct Interpolation {
  const RecordOutcome* from = nullptr;
  const RecordOutcome* to = nullptr;
  int thirds = 0;
};

// Where the hour stands in a gap of exactly two hours: first of the two,
// a third of the way from the hour before it; second, two thirds.
Interpolation interpolationOf(const OutcomesAround& hours, std::size_t field) {
  const auto valid = [&hours, field](std::size_t at) { return isValid((*hours[at])[field]); };
  if (valid(2)) return {};
  if (valid(1) && !valid(3) && valid(4)) return {hours[1], hours[4], 1};
  if (valid(0) && !valid(1) && valid(3)) return {hours[0], hours[3], 2};
  return {};
}

void interpolateField(const OutcomesAround& hours, ObservationField field, HourFill& fill) {
  const std::size_t index = valueIndex(field);
  const Interpolation line = interpolationOf(hours, index);
  if (line.thirds == 0) return;
  const std::int32_t value =
      interpolatedValue((*line.from)[index].value, (*line.to)[index].value, line.thirds);
  const FieldOutcome& opaque = (*hours[2])[valueIndex(ObservationField::opaqueCover)];
  if (field == ObservationField::totalCover && isValid(opaque) && value < opaque.value) return;
  fill.rules[index] = FillRule::interpolated;
  fill.values[index] = static_cast<std::int16_t>(value);
  writePlainForm(field, value, fill.texts[index].data());
}

}  // namespace

std::int32_t interpolatedValue(std::int32_t first, std::int32_t last, int thirds) {
  const std::int32_t inThirds = 3 * first + thirds * (last - first);
  // A third never falls on a half; the rule for halves is the mean's.
  const std::int32_t whole = (2 * std::abs(inThirds) + 3) / 6;
  return inThirds < 0 ? -whole : whole;
}

void interpolateHour(const OutcomesAround& hours, HourFill& fill) {
  interpolateField(hours, ObservationField::temperature, fill);
  interpolateField(hours, ObservationField::totalCover, fill);
}

}  // namespace talven::fill
