// An input line as the field rules see it: its characters and the column
// the next field starts at.
#pragma once

#include <string_view>

namespace talven {

struct InputLine {
  std::string_view characters;  // the line, ended at its first CR or LF
  int column = 0;               // 0-based column where the next field starts
};

}  // namespace talven
