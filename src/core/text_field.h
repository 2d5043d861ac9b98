// Text fields: cutting one from an input line (Aw), and comparing texts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/input_line.h"

namespace talven {

// A fixed-width text of single-byte characters, blanks included, never
// trimmed.
template <std::size_t width>
using FixedText = std::array<char, width>;

template <std::size_t width>
std::string_view asView(const FixedText<width>& text) {
  return {text.data(), width};
}

// The `width` characters from `from` on, as a text.
template <std::size_t width>
FixedText<width> textAt(const char* from) {
  FixedText<width> text;
  std::memcpy(text.data(), from, width);
  return text;
}

// Takes up to `width` characters from the current column, stopping early at
// the line end; the rest of the text is filled with blanks. Every character
// is taken unchanged, blanks, tabs and commas included.
template <std::size_t width>
FixedText<width> readTextField(InputLine& line) {
  FixedText<width> text;
  const char* start = line.characters.data() + line.column;
  const std::size_t rest = line.characters.size() - static_cast<std::size_t>(line.column);
  if (rest >= width) {
    // The whole field is on the line, the usual case: a copy of fixed size.
    std::memcpy(text.data(), start, width);
    line.column += static_cast<int>(width);
    return text;
  }
  text.fill(' ');
  std::copy_n(start, rest, text.data());
  line.column += static_cast<int>(rest);
  return text;
}

// A field is missing when every one of its columns is a blank. Tested for
// every field of every record, so it is inline, and it looks at every
// column rather than stopping at the first other one: one hard-to-guess
// branch per field instead of one per column of right-aligned values.
inline bool isBlank(std::string_view text) {
  unsigned difference = 0;
  for (const char c : text) difference |= static_cast<unsigned char>(c) ^ unsigned { ' ' };
  return difference == 0;
}

// Which of the eight characters from `from` on are blanks, one bit each,
// the first character in bit 0. Tested together: a byte that is not a
// blank stays nonzero once XORed with blanks, and then sets its high bit
// either itself or when 0x7F is added to its low seven bits; the high bits
// of the blank bytes are then gathered by one multiplication, which moves
// the one of byte i to bit 56 + i without any two meeting.
inline unsigned blankColumns(const char* from) {
  std::uint64_t bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  constexpr std::uint64_t lowBits = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t others = bytes ^ 0x2020202020202020;
  const std::uint64_t nonzero = ((others & lowBits) + lowBits) | others;
  const std::uint64_t blanks = (~nonzero >> 7) & 0x0101010101010101;
  return static_cast<unsigned>((blanks * 0x0102040810204080) >> 56);
}

// The same test on a fixed text, column by column, so that a text copied
// from a line can stay in a register.
template <std::size_t width>
constexpr bool isBlank(const FixedText<width>& text) {
  unsigned difference = 0;
  for (std::size_t index = 0; index < width; ++index) {
    difference |= static_cast<unsigned char>(text[index]) ^ unsigned { ' ' };
  }
  return difference == 0;
}

enum class Ordering { less, equal, greater };

// Compares position by position as unsigned codes; the shorter text counts
// as filled with blanks, so trailing blanks never matter.
Ordering compareText(std::string_view first, std::string_view second);

}  // namespace talven
