// The tables from the system's zeroed pages.
#include "fill/hour_table.h"

namespace talven::fill {

bool allocateHourTable(HourTable& table) {
  // calloc takes fresh pages from the system for blocks this large,
  // zeroed as they are first touched.
  table.places.reset(static_cast<HourPlace*>(std::calloc(hourPlaces, sizeof(HourPlace))));
  table.beforeFlags.reset(static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)));
  table.afterFlags.reset(static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)));
  return table.places && table.beforeFlags && table.afterFlags;
}

}  // namespace talven::fill
