// Reading one line per READ from the keyboard (unit 5) or the input file
// (unit 7). The first READ of unit 7 connects it.
#pragma once

#include <cstdint>
#include <string_view>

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

// The unit's name, as its error reports give it.
std::string_view unitName(std::int16_t unitNumber);

// The short path of the READ of unit 7: the next line when it is a whole
// line of `width` characters in the block in hand of a text file (see
// takeWholeLine), taken and counted as readLine would take it; it needs no
// finishing. Null, with nothing taken, for any other line, and until a
// READ of unit 7 has found it to be a text file; readLine then takes it.
inline const char* takeWholeInputLine(int width) {
  Unit* const input = shortPathUnits.textInput;
  if (input == nullptr) return nullptr;
  const char* line = takeWholeLine(input->reader, width);
  if (line != nullptr) ++input->linesRead;
  return line;
}

}  // namespace talven::RecordReader
