// For a processor without SHA instructions the standard's arithmetic does
// all the work.
#include "core/sha256_blocks.h"

namespace talven {

bool processorHasShaInstructions() { return false; }

void compressBlocksWithShaInstructions(Sha256State& state, const unsigned char* blocks,
                                       std::size_t count) {
  compressBlocksPortably(state, blocks, count);
}

}  // namespace talven
