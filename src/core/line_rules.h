// The rules by which a stream of bytes falls into lines.
//
// A line is the bytes up to and including the next LF; a last line without
// an LF is a line all the same. Its characters are the bytes before its
// first CR or LF, so CR LF and a lone LF end lines alike. A run of Ctrl-Z
// and NUL bytes that reaches the end of the stream is not data: the stream
// ends where the run begins.
//
// Plain functions over bytes: the line reader applies them block by block,
// and a program that holds a whole file applies them to it directly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/record_layouts.h"

namespace talven {

// How a file's text is stored, as its first line shows it: plain bytes, or
// a form an editor on Windows may save (Notepad's UTF-8 with a byte-order
// mark, PowerShell's UTF-16), whose first bytes talven reads as data.
enum class TextForm : std::uint8_t { plain, utf8ByteOrderMark, utf16 };
TextForm textFormOf(std::string_view firstLineCharacters);

// The characters of a line given by its bytes, with or without its LF.
std::string_view lineCharacters(std::string_view bytes);

// How many of the bytes come before the run of end filler that ends them
// (all of them when the last is data).
std::size_t lengthBeforeEndFiller(std::string_view bytes);

// The next line of a stream held whole, from the start of `rest`, which
// moves past it; none at the end of the stream. A reader that keeps only
// the first bytes of a very long line gives the same first characters.
std::optional<std::string_view> takeLine(std::string_view& rest);

// The bytes below 32 among eight, tested at once: subtracting 32 from every
// byte of a word sets the high bit of the lowest byte below 32, and of none
// when there is no such byte; a byte of 128 or more has its own high bit
// set and is masked out by ~word. Only the high bits count.
inline std::uint64_t controlBitsOfEight(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word - 0x2020202020202020) & ~word;
}
inline constexpr std::uint64_t highBitOfEachByte = 0x8080808080808080;

// Whether any of `count` bytes (at least 8) is below 32, eight at a time,
// the last eight overlapping those before when `count` is no multiple of 8.
// The widths of the lines read most, an observation's and a card's (79
// columns, 80 in some archives), are known here, so that their tests are a
// few instructions with no loop.
template <int count>
inline bool anyControlByteIn(const char* bytes) {
  static_assert(count >= 8);
  std::uint64_t flagged = 0;
  for (int offset = 0; offset + 8 <= count; offset += 8)
    flagged |= controlBitsOfEight(bytes + offset);
  if constexpr (count % 8 != 0) flagged |= controlBitsOfEight(bytes + count - 8);
  return (flagged & highBitOfEachByte) != 0;
}

inline bool anyControlByte(const char* bytes, int count) {
  switch (count) {
    case surfaceRecordWidth: return anyControlByteIn<surfaceRecordWidth>(bytes);
    case cardImageWidth: return anyControlByteIn<cardImageWidth>(bytes);
    case cardImageWidth + 1: return anyControlByteIn<cardImageWidth + 1>(bytes);  // an archive's
    default: break;
  }
  std::uint64_t flagged = 0;
  int offset = 0;
  for (; offset + 8 <= count; offset += 8) flagged |= controlBitsOfEight(bytes + offset);
  if (offset < count) flagged |= controlBitsOfEight(bytes + count - 8);
  return (flagged & highBitOfEachByte) != 0;
}

// The whole line: `width` characters (at least 8) with no control
// character among them, then LF or CR LF, within the `available` bytes
// from `bytes` on. Its characters are then exactly those `width` bytes.
// Gives the bytes the line takes, its line end included; 0 for any other
// line.
inline int wholeLineLength(const char* bytes, int available, int width) {
  if (available < width + 2 || anyControlByte(bytes, width)) return 0;
  if (bytes[width] == '\n') return width + 1;
  if (bytes[width] == '\r' && bytes[width + 1] == '\n') return width + 2;
  return 0;
}

}  // namespace talven
