// Blocks through the relay into the core's whole file.
#include "fill/output_file.h"

namespace talven::fill {
namespace {

constexpr std::size_t bufferBytes = 64 * 1024;

void flush(OutputFile& output) {
  if (!output.digested) {
    writeWholeFile(output.whole, output.buffer);
    output.buffer.clear();
    return;
  }
  if (!output.relay) {
    WholeFile& whole = output.whole;
    output.relay = std::make_unique<BlockRelay>(
        [&whole](std::string_view bytes) { writeWholeFile(whole, bytes); });
  }
  output.relay->hand(output.buffer);
}

}  // namespace

bool openOutput(OutputFile& output, const std::string& name, std::string& reason) {
  output.name = name;
  const platform::Failure failure = openWholeFile(output.whole, name);
  if (failure.failed()) reason = std::string(platform::failureReason(failure));
  return !failure.failed();
}

// A block is handed on before it would outgrow its size, so that the
// buffer keeps the room it was given.
void writeOutput(OutputFile& output, std::string_view bytes) {
  const std::size_t blockBytes = output.relay ? output.relay->blockBytes() : bufferBytes;
  if (!output.buffer.empty() && output.buffer.size() + bytes.size() > blockBytes) flush(output);
  if (output.buffer.capacity() < blockBytes) output.buffer.reserve(blockBytes);
  output.buffer.append(bytes);
  if (output.buffer.size() >= blockBytes) flush(output);
}

bool finishOutput(OutputFile& output, std::string& reason) {
  if (!output.finished) {
    output.finished = true;
    flush(output);
    if (output.relay) output.digestText = output.relay->finishAsHex();
    output.relay.reset();
  }
  if (output.whole.failure.failed()) {
    reason = std::string(platform::failureReason(output.whole.failure));
  }
  return !output.whole.failure.failed();
}

}  // namespace talven::fill
