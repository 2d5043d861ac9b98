// The hours a run keeps a byte of flags for (core/completeness.h): one
// place for every hour index a record can have (core/calendar.h), from
// 1950-01-01 00 through hour 24 of 2049-12-31, the last hour of the 1-24
// reading; no record reaches later, and every count, gap and chart of a
// period reads places of its own hours only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/calendar.h"

namespace talven::companion {

inline constexpr int hourPlaces = indexOf2050 + 1;

struct FreeMemory {
  void operator()(void* memory) const { std::free(memory); }
};

using HourFlags = std::unique_ptr<std::uint8_t[], FreeMemory>;

// Every place zero; none when there is no memory. The system's zeroed pages
// come into memory only once touched, so a file of a few years keeps only a
// few pages of it.
inline HourFlags allocateHourFlags() {
  return HourFlags(static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)));
}

}  // namespace talven::companion
