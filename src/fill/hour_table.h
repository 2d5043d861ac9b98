// What talven-fill keeps of each hour of the calendar while it works: the
// line of the record it writes for the hour and what it found there. The
// table has a place for every hour from 1950 to 2049 but is zeroed by the
// system page by page as places are first written, so a run keeps in
// memory only the pages of the hours its period covers: 24 bytes an hour,
// about 205 KiB a station-year.
#pragma once

#include <cstdint>
#include <memory>

#include "fill/record_date.h"

namespace talven::fill {

// An hour's marks.
inline constexpr std::uint8_t movedMark = 1;   // its record was read after a later one
inline constexpr std::uint8_t hour24Mark = 2;  // its record is written with hour 24

struct HourPlace {
  std::uint64_t offset;      // of the kept record's line
  std::int64_t line;         // its number, from 1; 0: no record for the hour
  std::uint8_t beforeFlags;  // talven-check's flags of the first record read for the hour
  std::uint8_t keptValid;    // valid fields of the kept record
  std::uint8_t marks;
  std::uint8_t afterFlags;    // talven-check's flags of the record written
  std::uint8_t missingAfter;  // the fields missing in OUTPUT, a bit each (1 << Field)
};

struct FreeHours {
  void operator()(HourPlace* places) const;
};
using HourTable = std::unique_ptr<HourPlace[], FreeHours>;

// Every place zeroed, none yet in memory; empty when there is no memory.
HourTable allocateHourTable();

}  // namespace talven::fill
