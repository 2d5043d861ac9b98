// The files talven-fill writes, each whole or not at all through the
// core's whole-file writer: its bytes gathered in a block, the full blocks
// digested and written by a relay of their own, the file put in its
// target's place only when the run commits every file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/whole_file.h"
#include "fill/block_relay.h"

namespace talven::fill {

struct OutputFile {
  std::string name;                   // as given
  bool digested = false;              // its digest is wanted: OUTPUT's is, the log's is not
  WholeFile whole;                    // where the bytes go
  std::string buffer;                 // bytes not yet handed on
  std::unique_ptr<BlockRelay> relay;  // digests and writes the full blocks, when digested
  std::string digestText;             // of every byte written, once finished, when digested
  bool finished = false;
};

// Opens where the file's bytes go; false, with the system's words, when it
// cannot be opened.
bool openOutput(OutputFile& output, const std::string& name, std::string& reason);

void writeOutput(OutputFile& output, std::string_view bytes);

// Hands on what is held and waits for every byte to be written, its digest
// then known; false, with the system's words, on the first failure.
bool finishOutput(OutputFile& output, std::string& reason);

}  // namespace talven::fill
