// The block-by-block line cutter shared by the input file and piped input.
#include "transport/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "transport/system_failure.h"

namespace talven {
namespace {

bool refill(LineReader& reader, std::string_view unitName) {
  if (reader.sourceEnded) return false;
  int count = 0;
  const platform::Failure failure =
      platform::readSome(reader.handle, reader.block.data(), reader.blockSize, count);
  if (failure.failed()) stopOnSystemFailure(Operation::read, unitName, failure);
  reader.position = 0;
  reader.blockLength = count;
  reader.sourceEnded = count == 0;
  return count > 0;
}

bool deliver(const char* bytes, std::int64_t length, ReadLine& line) {
  line.characters = lineCharacters(std::string_view(bytes, static_cast<size_t>(length)));
  return true;
}

// A line that does not end inside the block in hand: its start is gathered
// in `room` while the following blocks are read.
bool takeSpanningLine(LineReader& reader, std::string_view unitName, std::span<char> room,
                      ReadLine& line) {
  std::int64_t kept = 0;     // bytes gathered in the room
  std::int64_t total = 0;    // bytes of the line so far
  std::int64_t dataEnd = 0;  // bytes up to the last one that is not end filler
  while (reader.position < reader.blockLength || refill(reader, unitName)) {
    const char* start = reader.block.data() + reader.position;
    const int available = reader.blockLength - reader.position;
    const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
    const int count = lineFeed != nullptr ? static_cast<int>(lineFeed - start) : available;
    const std::int64_t copied =
        std::min<std::int64_t>(static_cast<std::int64_t>(room.size()) - kept, count);
    std::memcpy(room.data() + kept, start, static_cast<size_t>(copied));
    kept += copied;
    const auto data = static_cast<std::int64_t>(
        lengthBeforeEndFiller(std::string_view(start, static_cast<size_t>(count))));
    if (data > 0) dataEnd = total + data;
    total += count;
    reader.position += count + (lineFeed != nullptr ? 1 : 0);
    if (lineFeed != nullptr) return deliver(room.data(), kept, line);
  }
  // The stream ended without a line end: what is left is a line unless it
  // is nothing but the filler that pads the end of a file.
  if (dataEnd == 0) return false;
  return deliver(room.data(), std::min(kept, dataEnd), line);
}

}  // namespace

void startLineReader(LineReader& reader, platform::Handle handle, int blockSize) {
  reader.handle = handle;
  reader.blockSize = std::min(blockSize, fileBlockSize);
  reader.position = 0;
  reader.blockLength = 0;
  reader.sourceEnded = false;
}

bool takeNextLine(LineReader& reader, std::string_view unitName, std::span<char> room,
                  ReadLine& line) {
  if (reader.position == reader.blockLength && !refill(reader, unitName)) return false;
  const char* start = reader.block.data() + reader.position;
  const int available = reader.blockLength - reader.position;
  const void* lineFeed = std::memchr(start, '\n', static_cast<size_t>(available));
  if (lineFeed == nullptr) return takeSpanningLine(reader, unitName, room, line);
  const std::int64_t length = static_cast<const char*>(lineFeed) - start;
  reader.position += static_cast<int>(length) + 1;
  return deliver(start, length, line);
}

}  // namespace talven
