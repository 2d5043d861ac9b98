// A file a companion writes, whole or not at all through the core's
// whole-file writer: its bytes gathered in a block, so that a file of any
// length takes a block of memory, the full blocks written (and, for a file
// whose digest is wanted, digested and written by a relay of threads of
// their own), the file put in its target's place only when it is committed.
// The first failure is kept and nothing is written after it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/block_relay.h"
#include "companion/whole_file.h"
#include "platform/platform.h"

namespace talven::companion {

struct OutputFile {
  std::string name;                   // as given
  bool digested = false;              // its digest is wanted
  WholeFile whole;                    // where the bytes go
  std::string buffer;                 // bytes not yet handed on
  std::unique_ptr<BlockRelay> relay;  // digests and writes the full blocks, when digested
  std::string digestText;             // of every byte written, once finished, when digested
  bool finished = false;
  platform::Failure failure;  // the first call that failed
};

inline constexpr std::size_t outputBlock = 64 * 1024;

// Opens where the file's bytes go; false, with the failure kept, when it
// cannot be opened.
bool openOutputFile(const std::string& name, OutputFile& file);

// Opens every file of `names` in `files`, the first digested; false, each
// failure said under its name, when one cannot be opened.
bool openOutputFiles(std::vector<OutputFile>& files, const std::vector<std::string>& names);

void writeOutput(OutputFile& file, std::string_view bytes);

// For bytes added to the buffer where they are made: hands a full block on.
void writeIfFull(OutputFile& file);

// Hands on what is held and waits for every byte to be written, its digest
// then known; false, with the failure kept, on the first failure.
bool finishOutputFile(OutputFile& file);

// Finishes the file and closes it, to be committed later with others
// (commitOutputFiles); false, with the failure kept, on the first failure.
bool completeOutputFile(OutputFile& file);

// Finishes the file and puts it in place; false, the earlier file left as
// it was, when any call failed.
bool closeOutputFile(OutputFile& file);

// Gives the file up: the earlier file stays as it was. Nothing after
// closeOutputFile.
void abandonOutputFile(OutputFile& file);

// The output is given up however the run ends, unless it was put in place.
struct OutputAbandoned {
  OutputFile& file;
  ~OutputAbandoned() { abandonOutputFile(file); }
};

// The same for every output of a run.
struct OutputsAbandoned {
  std::vector<OutputFile>& files;
  ~OutputsAbandoned() {
    for (OutputFile& file : files) abandonOutputFile(file);
  }
};

// Finishes files and commits them together, in the order given (the one the others
// refer to last, say), by the core's rule (commitWholeFiles): none takes
// its place unless all are complete. Gives the index of the one that
// failed, its failure kept, or the number of files.
std::size_t commitOutputFiles(std::span<OutputFile* const> files);

}  // namespace talven::companion
