// The compressed surface record: one hourly observation, one line of the
// input file, 28 columns.
//
//   columns  1-5   station          integer
//            6-7   year             integer, two digits
//            8-9   month            integer
//           10-11  day              integer
//           12-13  hour             integer
//           14-16  ceiling          text
//           17-18  wind direction   text
//           19-21  wind speed       text
//           22-24  temperature      text
//           25-26  total cover      text
//           27-28  opaque cover     text
//
// A text field is missing when all its columns are blank. The integer
// fields have no missing state: an all-blank one reads 0.
#pragma once

#include <cstdint>

#include "records/text_field.h"

namespace talven {

struct SurfaceRecord {
  std::int32_t station = 0;        // station number
  std::int32_t year = 0;           // two-digit year
  std::int32_t month = 0;          // 1-based month
  std::int32_t day = 0;            // 1-based day of the month
  std::int32_t hour = 0;           // hour of the observation
  FixedText<3> ceiling{};          // ceiling height, compared only as text
  FixedText<2> windDirection{};    // carried over unchanged
  FixedText<3> windSpeed{};        // a whole number in three columns
  FixedText<3> temperature{};      // a whole number, possibly negative
  FixedText<2> totalCover{};       // total cloud cover
  FixedText<2> opaqueCover{};      // opaque cloud cover
};

// Cuts one line's characters into a record (I5, 4I2, A3, A2, 2A3, 2A2). A
// bad integer field stops the run with READ and the source's name.
SurfaceRecord cutSurfaceRecord(InputLine& line);

// Reads the next line of unit 7 (connecting it at the first call) into
// `record`; false at the end of the input file.
bool readSurfaceRecord(SurfaceRecord& record);

}  // namespace talven
