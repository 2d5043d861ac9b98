// The files talven-fill writes, whole or not at all: each is written to a
// temporary name in its own folder and renamed over its target only when
// every one is complete, in the order the caller commits them. A target
// that is not a regular file (a pipe, /dev/null) is written directly.
//
// Kept here until the core holds the whole-or-nothing writer and the
// output guard, which every program will then use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fill/block_relay.h"
#include "platform/platform.h"

namespace talven::fill {

struct OutputFile {
  std::string target;     // as named
  std::string temporary;  // beside the target; empty when written directly
  platform::Handle handle = platform::noHandle;
  std::string buffer;                 // bytes not yet handed on
  std::unique_ptr<BlockRelay> relay;  // digests and writes the full buffers
  std::string digestText;             // of every byte written, once finished
  std::string failure;                // the system's words for the first failure; empty for none
  bool finished = false;
};

// A name in the folder of `target` that no file has, for a temporary.
bool createTemporaryBeside(const std::string& target, std::string_view suffix,
                           std::string& temporary, platform::Handle& handle, std::string& reason);

bool openOutput(OutputFile& output, std::string& reason);
void writeOutput(OutputFile& output, std::string_view bytes);
// Writes what is held and closes the file, its digest then known; false on
// the first failure.
bool finishOutput(OutputFile& output);
// Renames the temporary over the target.
bool commitOutput(OutputFile& output);
// Closes the file and removes the temporary: the target stays as it was.
void discardOutput(OutputFile& output);

// Why an output may not be written over, or empty when it may: it reaches
// the input, an earlier output of the list, or the file standard input,
// standard output or standard error goes to.
std::string refusalOf(const std::vector<std::string>& outputs, std::size_t index,
                      const std::string& input, platform::Handle inputHandle);

}  // namespace talven::fill
