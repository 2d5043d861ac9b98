// The lines of an open stream, read from the system block by block and cut
// by the line rules (line_rules.h): the one line reader of every program.
//
// The caller gives the storage, and with it the block size: each read asks
// the system for one block, and the next block is read only when the one
// in hand is used up. A line that does not end in the block it starts in is
// gathered in the caller's room; one longer than the room keeps its first
// bytes, far more than any record layout reads. Memory is fixed.
//
// A read the system fails is handed back as a value with its failure:
// the reader stops nothing, and what a failure means is the caller's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/line_rules.h"
#include "platform/platform.h"

namespace talven {

// Lines are counted in 64 bits: a file may hold more than 2^31 of them.
using LineNumber = std::int64_t;

enum class LineOutcome : std::uint8_t {
  line,    // a line was taken
  end,     // the stream holds no more lines
  failed,  // a read failed; the failure says why
};

struct NextLine {
  LineOutcome outcome = LineOutcome::end;  // what the reader found
  std::string_view characters;             // a line's bytes before its first CR or LF
  platform::Failure failure;               // why a read failed
};

struct LineSource {
  platform::Handle handle = platform::noHandle;  // where the bytes come from
  char* block = nullptr;                         // the caller's storage for one block
  int blockSize = 0;                             // bytes asked of each read
  char* room = nullptr;                          // the caller's room for a line across blocks
  int roomSize = 0;                              // bytes the room holds
  const char* next = nullptr;                    // the next unused byte of `block`
  const char* end = nullptr;                     // the end of the bytes held in `block`
  bool sourceEnded = false;                      // the system reported the end
  std::uint64_t blockOffset = 0;                 // where `block`'s first byte stands in the stream
  std::uint64_t lineStart = 0;                   // where the line last taken starts
  // Told of every block as it is read, for a reader that must see every
  // byte (a digest of the file); none when null.
  void (*blockRead)(void* reader, std::string_view bytes) = nullptr;
  void* blockReader = nullptr;
};

// Starts reading `handle` in blocks of block.size() bytes; `room` holds at
// least a block. The storage must outlive the reading.
void startLineSource(LineSource& source, platform::Handle handle, std::span<char> block,
                     std::span<char> room);

// Takes the next line. After a failure the line being gathered is lost, and
// a further call reads on.
NextLine nextLine(LineSource& source);

// The short path of nextLine: the whole line of `width` characters (see
// wholeLineLength) at the source's position in the block in hand, which
// the source moves past; its characters are the `width` bytes there. Null,
// with the source untouched, for any other line, which nextLine then takes.
inline const char* takeWholeLine(LineSource& source, int width) {
  const char* line = source.next;
  const int length = wholeLineLength(line, static_cast<int>(source.end - line), width);
  if (length == 0) return nullptr;
  source.lineStart = source.blockOffset + static_cast<std::uint64_t>(line - source.block);
  source.next += length;
  return line;
}

// Hands every line to `take` with its number, counted from 1: the whole
// lines of `width` characters by the short path, every other by nextLine.
// Gives the last outcome: the end, or a failed read.
template <typename Take>
NextLine takeEveryLine(LineSource& source, int width, Take take) {
  LineNumber number = 0;
  for (;;) {
    if (const char* whole = takeWholeLine(source, width)) {
      take(std::string_view(whole, static_cast<size_t>(width)), ++number);
      continue;
    }
    const NextLine next = nextLine(source);
    if (next.outcome != LineOutcome::line) return next;
    take(next.characters, ++number);
  }
}

}  // namespace talven
