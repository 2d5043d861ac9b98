// The tables from the system's zeroed pages.
#include "fill/hour_table.h"

namespace talven::fill {

bool allocateHourTable(HourTable& table) {
  // Blocks this large are fresh pages from the system, in memory only once
  // touched; placeAt zeroes the places.
  table.places.reset(static_cast<HourPlace*>(std::malloc(hourPlaces * sizeof(HourPlace))));
  table.beforeFlags.reset(static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)));
  table.afterFlags.reset(static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)));
  return table.places && table.beforeFlags && table.afterFlags;
}

}  // namespace talven::fill
