// What talven-fill keeps of each hour of the calendar while it works: the
// line of the record it writes for the hour, what it found there, and the
// hour's flags before and after the fill, from which the quarters' figures
// come. The tables have a place for every hour from 1950 to 2049 but are
// zeroed by the system page by page as places are first written, so a run
// keeps in memory only the pages of the hours its period covers: 26 bytes
// an hour, about 220 KiB a station-year.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/calendar.h"

namespace talven::fill {

// A record's place is its hour index (core/calendar.h): its day from
// 1950-01-01 times 24 plus its hour as written, 0-24, so that hour 24 of a
// day and hour 0 of the next share a place, and a file counting its hours
// 1-24 stands one place later than its true hours. The last place is hour
// 24 of 2049-12-31, a real hour only in the 1-24 reading.
inline constexpr int hourPlaces = indexOf2050 + 1;

// An hour's marks.
inline constexpr std::uint8_t movedMark = 1;   // its record was read after a later one
inline constexpr std::uint8_t hour24Mark = 2;  // its record is written with hour 24

struct HourPlace {
  std::uint64_t offset;    // of the kept record's line
  std::int64_t line;       // its number, from 1; 0: no record for the hour
  std::uint8_t keptValid;  // valid fields of the kept record
  std::uint8_t marks;
  std::uint8_t missingAfter;  // the fields missing in OUTPUT, a bit each (1 << Field)
};

struct FreeMemory {
  void operator()(void* memory) const { std::free(memory); }
};

struct HourTable {
  std::unique_ptr<HourPlace[], FreeMemory> places;
  // talven-check's flags (core/completeness.h) of the hour's first record
  // read, and of the record OUTPUT holds.
  std::unique_ptr<std::uint8_t[], FreeMemory> beforeFlags;
  std::unique_ptr<std::uint8_t[], FreeMemory> afterFlags;
};

// Every place zeroed, none yet in memory; false when there is no memory.
bool allocateHourTable(HourTable& table);

}  // namespace talven::fill
