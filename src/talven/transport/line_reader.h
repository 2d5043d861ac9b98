// The input file's lines and piped standard input's, taken from the core's
// line source (core/line_source.h) in talven's block sizes, with a failed
// read turned into the error stop.
#pragma once

#include <string_view>

#include "core/line_source.h"
#include "transport/system_failure.h"

namespace talven {

inline constexpr int fileBlockSize = 1024;     // blocks of the input file
inline constexpr int keyboardBlockSize = 132;  // blocks of piped standard input

struct ReadLine {
  std::string_view characters;  // the line's bytes before its first CR or LF
};

// Takes the next line; false at the end of the stream. A read the system
// fails stops the run with READ and `unitName`; one an interrupt ends
// stops it as the interrupt does.
inline bool takeNextLine(LineSource& source, std::string_view unitName, ReadLine& line) {
  const NextLine next = nextLine(source);
  if (next.outcome == LineOutcome::failed) {
    stopOnSystemFailure(Operation::read, unitName, next.failure);
  }
  line.characters = next.characters;
  return next.outcome == LineOutcome::line;
}

}  // namespace talven
