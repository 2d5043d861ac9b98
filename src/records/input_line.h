// An input line as the field rules see it: its characters, the column the
// next field starts at, and where it came from, for error reports.
#pragma once

#include <string_view>

#include "transport/line_reader.h"

namespace talven {

struct FieldSource {
  std::string_view unitName;  // "CON", "internal" or the input file's name
  LineNumber lineNumber = 0;  // 1-based line of the input file; 0 for none
  int firstColumn = 1;        // the line's column of this text's first character
};

struct InputLine {
  std::string_view characters;  // the line, ended at its first CR or LF
  int column = 0;               // 0-based column where the next field starts
  FieldSource source;           // named in the error report of a bad field
};

}  // namespace talven
