// Cutting a byte stream into lines, read from the system in blocks.
//
// A line is the bytes up to and including the next LF; a last line without
// an LF is a line all the same. The characters handed on are the bytes
// before the line's first CR or LF, so CR LF and a lone LF end lines alike.
// A run of Ctrl-Z and NUL bytes that reaches the end of the stream is not
// data: the stream ends where the run begins.
//
// Memory is fixed: a line longer than the assembly buffer keeps its first
// 1,024 bytes, far more than any record layout reads.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace talven {

inline constexpr int fileBlockSize = 1024;      // blocks of the input file
inline constexpr int keyboardBlockSize = 132;   // blocks of piped standard input

// Lines are counted in 64 bits: a file may hold more than 2^31 of them.
using LineNumber = std::int64_t;

struct ReadLine {
  std::string_view characters;  // the line's bytes before its first CR or LF
};

struct LineReader {
  platform::Handle handle = platform::noHandle;  // where the bytes come from
  int blockSize = fileBlockSize; // bytes asked of each read
  int position = 0;              // next unused byte of `block`, 0-based
  int blockLength = 0;           // bytes held in `block`
  bool sourceEnded = false;      // the system reported the end
  std::array<char, fileBlockSize> block;      // the block in hand
  std::array<char, fileBlockSize> assembled;  // a line that spans blocks
};

void startLineReader(LineReader& reader, platform::Handle handle, int blockSize);

// Takes the next line; false at the end of the stream. A read the system
// fails stops the run with 6500, READ and `unitName`.
bool readNextLine(LineReader& reader, std::string_view unitName, ReadLine& line);

// The same, but a line that spans blocks is gathered in `room` instead, so
// it may be longer than the assembly buffer; a line longer than `room`
// keeps its first room.size() bytes. `room` holds at least a block.
bool readLineInto(LineReader& reader, std::string_view unitName, std::span<char> room,
                  ReadLine& line);

// The part of `bytes` before its first CR or LF.
std::string_view charactersOfLine(std::string_view bytes);

// Whether any of the `count` bytes (at least 8) is below 32, tested eight
// at a time: subtracting 32 from every byte of a word sets the high bit of
// the lowest byte below 32, and of none when there is no such byte; a byte
// of 128 or more has its own high bit set and is masked out by ~word.
inline bool anyControlByte(const char* bytes, int count) {
  std::uint64_t flagged = 0;
  for (int offset = 0; offset < count; offset += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + std::min(offset, count - 8), sizeof word);
    flagged |= (word - 0x2020202020202020) & ~word & 0x8080808080808080;
  }
  return flagged != 0;
}

// The common line taken in one step: `width` bytes (at least 8) with no
// control character among them, then CR LF or LF, all within the block in
// hand. Such a line is exactly what readNextLine would take, so the reader
// moves past its line end and its characters are the `width` bytes given.
// Null, with the reader untouched, for any other line, which readNextLine
// then takes.
inline const char* takeCommonLine(LineReader& reader, int width) {
  if (reader.blockLength - reader.position < width + 2) return nullptr;
  const char* line = reader.block.data() + reader.position;
  if (anyControlByte(line, width)) return nullptr;
  if (line[width] == '\n') {
    reader.position += width + 1;
  } else if (line[width] == '\r' && line[width + 1] == '\n') {
    reader.position += width + 2;
  } else {
    return nullptr;
  }
  return line;
}

}  // namespace talven
