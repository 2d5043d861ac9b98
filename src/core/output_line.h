// An output line under construction, built the way a layout is written.
//
// Skipped columns are only counted; they turn into blanks when a literal or
// a field follows them on the same line. A skip at the end of a line leaves
// nothing behind, so a line may be empty.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/integer_field.h"

namespace talven {

struct OutputLine {
  std::array<char, 132> characters;  // columns placed so far, column 1 first
  int length = 0;                    // columns placed
  int pendingSkip = 0;               // columns skipped and not yet filled
};

// nX
inline void skipColumns(OutputLine& line, int count) { line.pendingSkip += count; }

// Room for `count` more columns after the pending blanks, which are placed.
inline char* reserveColumns(OutputLine& line, int count) {
  const int capacity = static_cast<int>(line.characters.size());
  const int blanks = std::min(line.pendingSkip, capacity - line.length);
  std::fill_n(line.characters.data() + line.length, blanks, ' ');
  line.length += blanks;
  line.pendingSkip = 0;
  char* place = line.characters.data() + line.length;
  line.length += std::min(count, capacity - line.length);
  return place;
}

// A literal, or an Aw field whose width equals its text's length.
inline void placeText(OutputLine& line, std::string_view text) {
  const int room = static_cast<int>(line.characters.size()) - line.length - line.pendingSkip;
  const int count = std::min(static_cast<int>(text.size()), std::max(room, 0));
  std::copy_n(text.data(), count, reserveColumns(line, count));
}

// Iw.m
inline void placeInteger(OutputLine& line, std::int32_t value, int width, int minimumDigits) {
  if (line.length + line.pendingSkip + width > static_cast<int>(line.characters.size())) return;
  writeIntegerField(value, width, minimumDigits, reserveColumns(line, width));
}

// The finished record; the pending skip count is dropped.
inline std::string_view finishedRecord(const OutputLine& line) {
  return {line.characters.data(), static_cast<std::size_t>(line.length)};
}

}  // namespace talven
