// The block-by-block line cutter.
#include "core/line_source.h"

#include <algorithm>
#include <cstring>

namespace talven {
namespace {

NextLine lineOf(const char* bytes, std::int64_t length) {
  return {
      LineOutcome::line, lineCharacters(std::string_view(bytes, static_cast<size_t>(length))), {}};
}

// Reads the next block into the source; false at the end of the stream or
// on a failure, which is then left in `failure`.
bool refill(LineSource& source, platform::Failure& failure) {
  if (source.sourceEnded) return false;
  int count = 0;
  failure = platform::readSome(source.handle, source.block, source.blockSize, count);
  if (failure.failed()) count = 0;
  source.blockOffset += static_cast<std::uint64_t>(source.end - source.block);
  if (source.blockRead != nullptr && count > 0) {
    source.blockRead(source.blockReader,
                     std::string_view(source.block, static_cast<size_t>(count)));
  }
  source.next = source.block;
  source.end = source.block + count;
  source.sourceEnded = !failure.failed() && count == 0;
  return count > 0;
}

NextLine endOrFailure(platform::Failure failure) {
  if (failure.failed()) return {LineOutcome::failed, {}, failure};
  return {};
}

// A line that does not end inside the block in hand: its start is gathered
// in the room while the following blocks are read.
NextLine takeSpanningLine(LineSource& source) {
  std::int64_t kept = 0;     // bytes gathered in the room
  std::int64_t total = 0;    // bytes of the line so far
  std::int64_t dataEnd = 0;  // bytes up to the last one that is not end filler
  platform::Failure failure;
  while (source.next < source.end || refill(source, failure)) {
    const char* start = source.next;
    const auto available = static_cast<int>(source.end - start);
    const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
    const int count = lineFeed != nullptr ? static_cast<int>(lineFeed - start) : available;
    const std::int64_t copied = std::min<std::int64_t>(source.roomSize - kept, count);
    std::memcpy(source.room + kept, start, static_cast<size_t>(copied));
    kept += copied;
    const auto data = static_cast<std::int64_t>(
        lengthBeforeEndFiller(std::string_view(start, static_cast<size_t>(count))));
    if (data > 0) dataEnd = total + data;
    total += count;
    source.next += count + (lineFeed != nullptr ? 1 : 0);
    if (lineFeed != nullptr) return lineOf(source.room, kept);
  }
  if (failure.failed()) return endOrFailure(failure);
  // The stream ended without a line end: what is left is a line unless it
  // is nothing but the filler that pads the end of a file.
  if (dataEnd == 0) return {};
  return lineOf(source.room, std::min(kept, dataEnd));
}

}  // namespace

void startLineSource(LineSource& source, platform::Handle handle, std::span<char> block,
                     std::span<char> room) {
  source.handle = handle;
  source.block = block.data();
  source.blockSize = static_cast<int>(block.size());
  source.room = room.data();
  source.roomSize = static_cast<int>(room.size());
  source.next = source.block;
  source.end = source.block;
  source.sourceEnded = false;
  source.blockOffset = 0;
  source.lineStart = 0;
}

NextLine nextLine(LineSource& source) {
  platform::Failure failure;
  if (source.next == source.end && !refill(source, failure)) return endOrFailure(failure);
  const char* start = source.next;
  source.lineStart = source.blockOffset + static_cast<std::uint64_t>(start - source.block);
  const void* lineFeed = std::memchr(start, '\n', static_cast<size_t>(source.end - start));
  if (lineFeed == nullptr) return takeSpanningLine(source);
  const std::int64_t length = static_cast<const char*>(lineFeed) - start;
  source.next += length + 1;
  return lineOf(start, length);
}

}  // namespace talven
