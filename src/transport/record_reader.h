// Reading one line per READ from the keyboard (unit 5) or the input file
// (unit 7). The first READ of unit 7 connects it.
#pragma once

#include <cstdint>

#include "transport/line_reader.h"
#include "transport/units.h"

namespace talven::RecordReader {

// Takes the next line of the unit. For unit 7, false at the end of the
// file; the keyboard has no such outcome: its end stops the run (6501).
bool readLine(std::int16_t unitNumber, ReadLine& line);

// Ends the READ: the rest of the line is skipped and, for the console, the
// pending screen line counts as ended by the typed line end.
void finishLine(std::int16_t unitNumber);

// The 1-based number of the line the last READ of the unit took.
LineNumber lineNumber(std::int16_t unitNumber);

// The READ of a text file's common line (see takeCommonLine), without the
// unit lookup and the console's cases: the line is taken and counted as
// readLine would. Null, with nothing taken, for any other line and any
// other unit; readLine then takes the line.
inline const char* readCommonLine(Unit& unit, int width) {
  if (unit.device != Device::none || unit.atEnd) return nullptr;
  const char* line = takeCommonLine(unit.reader, width);
  if (line == nullptr) return nullptr;
  unit.writing = false;
  ++unit.linesRead;
  return line;
}

}  // namespace talven::RecordReader
