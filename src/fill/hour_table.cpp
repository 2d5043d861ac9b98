// The tables from the system's zeroed pages.
#include "fill/hour_table.h"

namespace talven::fill {

bool allocateHourTable(HourTable& table) {
  // Blocks this large are fresh pages from the system, in memory only once
  // touched; placeAt zeroes the places.
  table.places.reset(static_cast<HourPlace*>(std::malloc(hourPlaces * sizeof(HourPlace))));
  table.beforeFlags = companion::allocateHourFlags();
  table.afterFlags = companion::allocateHourFlags();
  return table.places && table.beforeFlags && table.afterFlags;
}

}  // namespace talven::fill
