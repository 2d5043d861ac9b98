// Remembering the month of a line.
#include "core/known_month.h"

#include "core/calendar.h"

namespace talven {

// Keeps the line's raw station, year and month bytes beside the values worked out from them, so
// inKnownMonth can match later lines by two word comparisons.
void rememberMonth(KnownMonth& known, std::string_view characters, const SurfaceRecord& record) {
  known = {true,
           eightBytesAt(characters.data()),
           eightBytesAt(characters.data() + monthTailOffset),
           dayNumber(record.year, record.month, 1),
           daysInMonth(record.year, record.month),
           record.station,
           record.year};
}

bool readRecordDay(KnownMonth& known, std::string_view characters, RecordDay& record) {
  // A miss may already have overwritten record.hour, as an hour of 25 does.
  if (inKnownMonth(known, characters, record.dayNumber, record.hour)) {
    record.station = known.station;
    return true;
  }
  SurfaceRecord cut;
  if (cutSurfaceRecord(characters, cut)) return false;
  const int day = dayNumber(cut.year, cut.month, cut.day);
  if (day < 0 || cut.hour < 0 || cut.hour > 24) return false;
  // Other lines leave the earlier month known, since inKnownMonth takes equal columns to be
  // digits.
  if (isDigitLine(characters)) rememberMonth(known, characters, cut);
  record = {cut.station, day, cut.hour};
  return true;
}

}  // namespace talven
