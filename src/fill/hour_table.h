// What talven-fill keeps of each hour of the calendar while it works: the
// line of the record it writes for the hour, what it found there, and the
// hour's flags before and after the fill, from which the quarters' figures
// come. The tables have a place for every hour a record can have (the
// companion's hour places), but a run keeps in memory only the pages of the
// hours its period covers: 26 bytes an hour, about 220 KiB a station-year.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "companion/hour_table.h"
#include "core/calendar.h"

namespace talven::fill {

// A record's place is its hour index (core/calendar.h): its day from
// 1950-01-01 times 24 plus its hour as written, 0-24, so that hour 24 of a
// day and hour 0 of the next share a place, and a file counting its hours
// 1-24 stands one place later than its true hours. The last place is hour
// 24 of 2049-12-31, a real hour only in the 1-24 reading.
using companion::FreeMemory;
using companion::hourPlaces;

// An hour's marks.
inline constexpr std::uint8_t movedMark = 1;   // its record was read after a later one
inline constexpr std::uint8_t hour24Mark = 2;  // its record is written with hour 24

struct HourPlace {
  std::uint64_t offset;    // of the kept record's line
  std::int64_t line;       // its number, from 1; 0: no record for the hour
  std::uint8_t keptValid;  // valid fields of the kept record
  std::uint8_t marks;
  std::uint8_t missingAfter;  // the fields missing in OUTPUT, a bit each (valueFieldBit)
  std::uint8_t validBefore;   // the fields valid in the hour's first record read, as they stand
};

// The places are zeroed a stretch at a time, when a place of the stretch is
// first asked for. The system's zeroed pages would do the same unasked, but
// a page first read is the system's shared page of zeros, and the write
// that follows costs a fault that makes every processor running one of the
// run's threads drop what it knows of the run's memory: as costly as the
// rest of the run's work on a long period.
inline constexpr int placesPerStretch = 2048;  // 48 KiB
inline constexpr int placeStretches = (hourPlaces + placesPerStretch - 1) / placesPerStretch;

struct HourTable {
  // Through placeAt, until every hour of the period has been written.
  std::unique_ptr<HourPlace[], FreeMemory> places;
  std::array<bool, placeStretches> stretchZeroed{};
  // talven-check's flags (core/completeness.h) of the hour's first record
  // read, and of the record OUTPUT holds.
  companion::HourFlags beforeFlags;
  companion::HourFlags afterFlags;
};

// Every place zero, none yet in memory; false when there is no memory.
bool allocateHourTable(HourTable& table);

inline HourPlace& placeAt(HourTable& table, int place) {
  const int stretch = place / placesPerStretch;
  if (!table.stretchZeroed[static_cast<std::size_t>(stretch)]) [[unlikely]] {
    const int first = stretch * placesPerStretch;
    const int count = std::min(placesPerStretch, hourPlaces - first);
    std::memset(static_cast<void*>(table.places.get() + first), 0,
                static_cast<std::size_t>(count) * sizeof(HourPlace));
    table.stretchZeroed[static_cast<std::size_t>(stretch)] = true;
  }
  return table.places[static_cast<std::size_t>(place)];
}

}  // namespace talven::fill
