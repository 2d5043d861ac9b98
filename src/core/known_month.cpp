// Remembering the month of a line.
#include "core/known_month.h"

#include "core/calendar.h"

namespace talven {

void rememberMonth(KnownMonth& known, std::string_view characters, const SurfaceRecord& record) {
  known = {true,
           eightBytesAt(characters.data()),
           eightBytesAt(characters.data() + 1),
           dayNumber(record.year, record.month, 1),
           daysInMonth(record.year, record.month),
           record.station,
           record.year};
}

}  // namespace talven
