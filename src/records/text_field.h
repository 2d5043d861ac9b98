// Text fields: cutting one from an input line (Aw), and comparing texts.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "records/input_line.h"

namespace talven {

// A fixed-width text of single-byte characters, blanks included, never
// trimmed.
template <std::size_t width>
using FixedText = std::array<char, width>;

template <std::size_t width>
std::string_view asView(const FixedText<width>& text) {
  return {text.data(), width};
}

// Takes up to `width` characters from the current column, stopping early at
// the line end; the rest of the text is filled with blanks. Every character
// is taken unchanged, blanks, tabs and commas included.
template <std::size_t width>
FixedText<width> readTextField(InputLine& line) {
  FixedText<width> text;
  text.fill(' ');
  const std::string_view rest = line.characters.substr(static_cast<std::size_t>(line.column));
  const std::size_t count = rest.size() < width ? rest.size() : width;
  for (std::size_t index = 0; index < count; ++index) text[index] = rest[index];
  line.column += static_cast<int>(count);
  return text;
}

// A field is missing when every one of its columns is a blank.
bool isBlank(std::string_view text);

enum class Ordering { less, equal, greater };

// Compares position by position as unsigned codes; the shorter text counts
// as filled with blanks, so trailing blanks never matter.
Ordering compareText(std::string_view first, std::string_view second);

}  // namespace talven
