// The table from the system's zeroed pages.
#include "fill/hour_table.h"

#include <cstdlib>

namespace talven::fill {

void FreeHours::operator()(HourPlace* places) const { std::free(places); }

HourTable allocateHourTable() {
  // calloc takes fresh pages from the system for a block this large,
  // zeroed as they are first touched.
  return HourTable(static_cast<HourPlace*>(std::calloc(hourPlaces, sizeof(HourPlace))));
}

}  // namespace talven::fill
