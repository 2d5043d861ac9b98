// Opening or spooling the input, and its lines by the core's line rules.
#include "fill/input_file.h"

#include <algorithm>
#include <cstring>

#include "core/line_rules.h"
#include "core/surface_record.h"

namespace talven::fill {
namespace {

constexpr int windowBytes = 64 * 1024;
// A line fetched out of order is read with a small window first: a file
// whose records are far apart would otherwise read a whole window a line.
constexpr int smallWindowBytes = 512;

bool failed(const platform::Failure& failure, std::string& reason) {
  if (!failure.failed()) return false;
  reason = std::string(platform::failureReason(failure));
  return true;
}

bool measure(InputFile& input, std::string& reason) {
  return !failed(platform::fileSize(input.handle, input.size), reason);
}

// Where the data ends: before the run of Ctrl-Z and NUL bytes that ends
// the file, if there is one.
bool findDataEnd(InputFile& input, std::string& reason) {
  std::vector<char> block(4096);
  std::uint64_t end = input.size;
  while (end > 0) {
    const std::uint64_t from = end > block.size() ? end - block.size() : 0;
    int count = 0;
    if (failed(
            platform::readAt(input.handle, from, block.data(), static_cast<int>(end - from), count),
            reason)) {
      return false;
    }
    const std::size_t data =
        lengthBeforeEndFiller(std::string_view(block.data(), static_cast<std::size_t>(count)));
    if (data > 0) {
      end = from + data;
      break;
    }
    end = from;
  }
  input.dataEnd = end;
  return true;
}

bool copyStream(platform::Handle source, platform::Handle spool, std::string& reason) {
  std::vector<char> block(windowBytes);
  for (;;) {
    int count = 0;
    if (failed(platform::readSome(source, block.data(), windowBytes, count), reason)) return false;
    if (count == 0) return true;
    if (failed(platform::writeAll(spool, block.data(), count), reason)) return false;
  }
}

// Makes the window hold up to `wanted` bytes from `offset` on, as far as
// the data goes.
bool load(const InputFile& input, InputWindow& window, std::uint64_t offset, int wanted,
          std::string& reason) {
  if (window.bytes.size() < static_cast<std::size_t>(windowBytes)) window.bytes.resize(windowBytes);
  const std::uint64_t available = input.dataEnd > offset ? input.dataEnd - offset : 0;
  const int target =
      static_cast<int>(std::min<std::uint64_t>(available, static_cast<std::uint64_t>(wanted)));
  window.offset = offset;
  window.length = 0;
  while (window.length < target) {
    int count = 0;
    if (failed(platform::readAt(input.handle, offset + static_cast<std::uint64_t>(window.length),
                                window.bytes.data() + window.length, target - window.length, count),
               reason)) {
      return false;
    }
    if (count == 0) break;
    window.length += count;
  }
  return true;
}

std::string_view held(const InputWindow& window, std::uint64_t from) {
  const auto start = static_cast<std::size_t>(from - window.offset);
  return {window.bytes.data() + start, static_cast<std::size_t>(window.length) - start};
}

bool holds(const InputWindow& window, std::uint64_t offset) {
  return offset >= window.offset &&
         offset < window.offset + static_cast<std::uint64_t>(window.length);
}

// A whole record line (28 characters with no control character, then LF
// or CR LF), as nearly every line is: its length with its line end, or 0.
int wholeRecordLine(std::string_view bytes) {
  return wholeLineLength(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 64)),
                         surfaceRecordWidth);
}

void describeWholeLine(std::string_view bytes, int length, ScannedLine& line) {
  line.characters = bytes.substr(0, surfaceRecordWidth);
  line.endsInCrLf = length == surfaceRecordWidth + 2;
}

// The line given by its bytes from its first one, `lineFeed` the place of
// its LF among them (npos for a last line without one).
void describeLine(std::string_view bytes, std::size_t lineFeed, ScannedLine& line) {
  const std::size_t length = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
  line.characters = lineCharacters(bytes.substr(0, std::min<std::size_t>(length, keptLineBytes)));
  line.endsInCrLf = lineFeed != std::string_view::npos && lineFeed == line.characters.size() + 1 &&
                    bytes[line.characters.size()] == '\r';
}

}  // namespace

bool openInput(InputFile& input, std::string& reason) {
  input.source = platform::standardInput();
  if (input.name == "-") return true;
  return !failed(platform::openForReading(input.name.c_str(), input.source), reason);
}

bool needsSpool(const InputFile& input) { return !platform::isRegularFile(input.source); }

bool prepareInput(InputFile& input, platform::Handle spool, std::string& reason) {
  input.handle = input.source;
  if (spool != platform::noHandle) {
    input.handle = spool;
    input.spooled = true;
    if (!copyStream(input.source, spool, reason)) return false;
  }
  return measure(input, reason) && findDataEnd(input, reason);
}

bool readFirstBytes(const InputFile& input, int count, std::string& bytes, std::string& reason) {
  InputWindow window;
  window.bytes.resize(static_cast<std::size_t>(count));
  if (!load(input, window, 0, count, reason)) return false;
  bytes.assign(window.bytes.data(), static_cast<std::size_t>(window.length));
  return true;
}

void closeInput(InputFile& input) {
  if (input.name != "-" && input.source != platform::noHandle) platform::closeHandle(input.source);
  input.source = input.handle = platform::noHandle;
}

namespace {

void relayBlock(void* reader, std::string_view bytes) {
  LineScan& scan = *static_cast<LineScan*>(reader);
  scan.relay->pass(bytes, scan.relayed);
}

}  // namespace

void startScan(LineScan& scan, const InputFile& input, BlockRelay* relay) {
  scan.block.resize(windowBytes);
  scan.room.resize(keptLineBytes);
  platform::moveToPosition(input.handle, 0);
  startLineSource(scan.source, input.handle, scan.block, scan.room);
  scan.relay = relay;
  scan.relayed.clear();
  scan.markBytes = input.markBytes;
  if (relay != nullptr) {
    scan.source.blockRead = relayBlock;
    scan.source.blockReader = &scan;
  }
}

void passOverMark(const LineScan& scan, ScannedLine& line) {
  const auto mark = std::min(line.characters.size(), static_cast<std::size_t>(scan.markBytes));
  line.characters.remove_prefix(mark);
  line.offset += mark;
}

void finishScan(LineScan& scan) {
  if (scan.relay != nullptr) scan.relay->hand(scan.relayed);
  scan.relay = nullptr;
}

void startFetcher(LineFetcher& fetcher, const InputFile& input) {
  fetcher.input = &input;
  fetcher.window.offset = 0;
  fetcher.window.length = 0;
}

bool fetchLine(LineFetcher& fetcher, std::uint64_t offset, ScannedLine& line, std::string& reason) {
  const InputFile& input = *fetcher.input;
  InputWindow& window = fetcher.window;
  const std::uint64_t windowEnd = window.offset + static_cast<std::uint64_t>(window.length);
  if (holds(window, offset)) {
    const std::string_view bytes = held(window, offset);
    if (const int length = wholeRecordLine(bytes)) {
      line.offset = offset;
      describeWholeLine(bytes, length, line);
      return true;
    }
  }
  // Enough of the line in hand to find its LF, or its first kept bytes.
  const auto inHand = [&] {
    if (!holds(window, offset)) return false;
    const std::string_view bytes = held(window, offset);
    return bytes.find('\n') != std::string_view::npos || bytes.size() > keptLineBytes ||
           window.offset + static_cast<std::uint64_t>(window.length) >= input.dataEnd;
  };
  if (!inHand()) {
    // Reading on from where the window ends, the file is read in order:
    // a whole window. Elsewhere a small one, then a whole one if the line
    // is longer.
    const bool following = offset >= window.offset && offset < windowEnd + windowBytes;
    if (!load(input, window, offset, following ? windowBytes : smallWindowBytes, reason)) {
      return false;
    }
    if (!inHand() && !load(input, window, offset, windowBytes, reason)) return false;
  }
  const std::string_view bytes = held(window, offset);
  line.offset = offset;
  describeLine(bytes, bytes.find('\n'), line);
  return true;
}

}  // namespace talven::fill
