// A file talven-check writes besides its report (a chart, the findings
// list, an HTML page): its bytes gathered in a buffer and written out block
// by block, so that a file of any length takes a block of memory, to a
// temporary file that takes the place of the named one only when the file
// is closed whole; the first failure is kept and nothing is written after
// it.
#pragma once

#include <string>

#include "core/whole_file.h"
#include "platform/platform.h"

namespace talven::check {

struct OutputFile {
  std::string name;
  WholeFile whole;            // where the bytes go
  std::string buffer;         // bytes not yet written
  platform::Failure failure;  // the first call that failed
};

inline constexpr std::size_t outputBlock = 65536;

// Opens where the file's bytes go; false, with the failure kept, when it
// cannot be opened.
bool openOutputFile(const std::string& name, OutputFile& file);

// Writes the buffer out, and empties it.
void writeBuffered(OutputFile& file);
inline void writeIfFull(OutputFile& file) {
  if (file.buffer.size() >= outputBlock) writeBuffered(file);
}

// Writes what is left and puts the file in place; false, the earlier file
// left as it was, when any call failed.
bool closeOutputFile(OutputFile& file);

// Gives the file up: the earlier file stays as it was. Nothing after
// closeOutputFile.
void abandonOutputFile(OutputFile& file);

}  // namespace talven::check
