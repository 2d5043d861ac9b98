// Step 9 of the fill: a single missing value between two original valid
// ones is put in by a fixed rule, field by field within the hour, wind
// speed before wind direction and ceiling and total cover before opaque
// cover. A value from a neighbour that was itself filled is never used:
// the neighbours are given as they were before any filling.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fill/field_repair.h"

namespace talven::fill {

enum class FillRule : std::uint8_t {
  none,
  mean,
  calm,
  shorterArc,
  persistence,
  interpolated,
  fromStation
};
std::string_view fillRuleName(FillRule rule);

struct HourFill {
  std::array<FillRule, valueFieldCount> rules{};             // none where nothing was filled
  std::array<std::array<char, 3>, valueFieldCount> texts{};  // the filled texts
  std::array<std::int16_t, valueFieldCount> values{};        // their values
  bool derivedByExpansion = false;  // the expansion derives the opaque cover from a filled field
};

// The fills of an hour whose fields after steps 6 to 8 are `current`,
// between the hours `before` and `after` as they were read (an hour
// outside the period, or with no record, has every field blank).
void fillHour(const RecordOutcome& before, const RecordOutcome& current, const RecordOutcome& after,
              HourFill& fill);

// fillHour in two steps, so that another rule may fill a field between
// them: every field but the opaque cover, then the opaque cover, which
// follows from what the hour's other fields became.
void fillFieldsButOpaque(const RecordOutcome& before, const RecordOutcome& current,
                         const RecordOutcome& after, HourFill& fill);
void fillOpaqueCover(const RecordOutcome& before, const RecordOutcome& current,
                     const RecordOutcome& after, HourFill& fill);

// The mean direction of two, in tens of degrees (1-36), along the shorter
// arc, to the nearest ten degrees, halves clockwise, north 36; 0 when the
// two are more than 90 degrees apart.
std::int32_t shorterArcMean(std::int32_t first, std::int32_t second);

// The mean of two temperatures to the whole degree, halves away from zero.
std::int32_t temperatureMean(std::int32_t first, std::int32_t second);

}  // namespace talven::fill
