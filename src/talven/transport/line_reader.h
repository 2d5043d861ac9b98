// Cutting a byte stream into lines, read from the system in blocks, by the
// line rules (line_rules.h).
//
// Memory is fixed: a line that does not end in the block it starts in is
// gathered in the room the caller gives, and a line longer than the room
// keeps its first bytes, far more than any record layout reads.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/line_rules.h"
#include "platform/platform.h"

namespace talven {

inline constexpr int fileBlockSize = 1024;     // blocks of the input file
inline constexpr int keyboardBlockSize = 132;  // blocks of piped standard input

// Lines are counted in 64 bits: a file may hold more than 2^31 of them.
using LineNumber = std::int64_t;

struct ReadLine {
  std::string_view characters;  // the line's bytes before its first CR or LF
};

struct LineReader {
  platform::Handle handle = platform::noHandle;  // where the bytes come from
  int blockSize = fileBlockSize;                 // bytes asked of each read
  int position = 0;                              // next unused byte of `block`, 0-based
  int blockLength = 0;                           // bytes held in `block`
  bool sourceEnded = false;                      // the system reported the end
  std::array<char, fileBlockSize> block;         // the block in hand
};

void startLineReader(LineReader& reader, platform::Handle handle, int blockSize);

// Takes the next line; false at the end of the stream. A line that spans
// blocks is gathered in `room` (at least a block); one longer than the room
// keeps its first room.size() bytes. A read the system fails stops the run
// with READ and `unitName`.
bool takeNextLine(LineReader& reader, std::string_view unitName, std::span<char> room,
                  ReadLine& line);

// The short path of takeNextLine: the whole line of `width` characters
// (see wholeLineLength) at the reader's position in the block in hand,
// which the reader moves past; its characters are the `width` bytes
// there. Null, with the reader untouched, for any other line, which
// takeNextLine then takes.
inline const char* takeWholeLine(LineReader& reader, int width) {
  const char* line = reader.block.data() + reader.position;
  const int length = wholeLineLength(line, reader.blockLength - reader.position, width);
  if (length == 0) return nullptr;
  reader.position += length;
  return line;
}

}  // namespace talven
