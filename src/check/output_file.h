// A file talven-check writes besides its report (the findings list, an HTML
// page): its bytes gathered in a buffer and written out block by block, so
// that a file of any length takes a block of memory; the first failure is
// kept and nothing is written after it.
#pragma once

#include <string>

#include "platform/platform.h"

namespace talven::check {

struct OutputFile {
  std::string name;
  platform::Handle handle = platform::noHandle;
  std::string buffer;         // bytes not yet written
  platform::Failure failure;  // the first call that failed
};

inline constexpr std::size_t outputBlock = 65536;

// Creates the file, or empties it; false, with the failure kept, when it
// cannot be opened.
bool openOutputFile(const std::string& name, OutputFile& file);

// Writes the buffer out, and empties it.
void writeBuffered(OutputFile& file);
inline void writeIfFull(OutputFile& file) {
  if (file.buffer.size() >= outputBlock) writeBuffered(file);
}

// Writes what is left and closes the file; false when any call failed.
bool closeOutputFile(OutputFile& file);

}  // namespace talven::check
