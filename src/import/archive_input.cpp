// Reading an archive through zlib, a block at a time.
#include "import/archive_input.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "core/line_rules.h"
#include "core/record_layouts.h"
#include "import/archive_layout.h"

namespace talven::import {
namespace {

constexpr int readBlock = 64 * 1024;
constexpr std::size_t inflatedBlock = 128 * 1024;
constexpr std::string_view gzipMagic = "\x1f\x8b";

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char character : text) {
    if (character < '0' || character > '9') return false;
  }
  return true;
}

}  // namespace

// zlib's stream and its buffers, apart so that no header of zlib's is
// needed by the program's other files.
struct Inflater {
  z_stream stream{};
  bool started = false;
  std::vector<char> raw = std::vector<char>(readBlock);
  std::vector<char> inflated = std::vector<char>(inflatedBlock);

  ~Inflater() {
    if (started) inflateEnd(&stream);
  }
};

ArchiveInput::ArchiveInput() = default;
ArchiveInput::~ArchiveInput() { closeArchiveInput(*this); }
ArchiveInput::ArchiveInput(ArchiveInput&&) noexcept = default;
ArchiveInput& ArchiveInput::operator=(ArchiveInput&&) noexcept = default;

FileKind judgeKindOfStart(std::string_view firstBytes) {
  if (firstBytes.empty()) return FileKind::empty;
  if (firstBytes.starts_with(gzipMagic)) return FileKind::gzip;
  if (firstBytes.starts_with("\xff\xfe") || firstBytes.starts_with("\xfe\xff")) {
    return FileKind::utf16;
  }
  const std::string_view line = lineCharacters(firstBytes.substr(0, firstBytes.find('\n') + 1));
  // An observation's date columns are digits, and its line far shorter
  // than an archive's mandatory section.
  const auto dateWidth = static_cast<std::size_t>(dateColumns);
  if (line.size() < mandatoryEnd && line.size() >= dateWidth &&
      allDigits(line.substr(0, dateWidth))) {
    return line.size() <= static_cast<std::size_t>(surfaceRecordWidth) ? FileKind::observations
                                                                       : FileKind::cards;
  }
  return FileKind::archiveLines;
}

std::string_view refusalOfKind(FileKind kind) {
  switch (kind) {
    case FileKind::observations:
      return "is an observation file (28 columns a line), not archive lines";
    case FileKind::cards: return "is a file of cards, not archive lines";
    case FileKind::utf16: return "is UTF-16 text, not archive lines";
    case FileKind::empty: return "is empty: no line reads as an archive report";
    case FileKind::gzip:
    case FileKind::archiveLines: break;
  }
  return "";
}

bool openArchiveInput(ArchiveInput& input, std::string& reason) {
  const platform::Failure failure = platform::openForReading(input.name.c_str(), input.handle);
  if (failure.failed()) reason = std::string(platform::failureReason(failure));
  return !failure.failed();
}

void closeArchiveInput(ArchiveInput& input) {
  if (input.handle != platform::noHandle) platform::closeHandle(input.handle);
  input.handle = platform::noHandle;
}

namespace {

// Cuts the bytes handed to it into lines, the core's line rules over each.
struct LineCutter {
  const TakeLine& take;
  std::string partial;  // a line begun in an earlier block
  std::int64_t number = 0;
  bool kindJudged = false;
  FileKind kind = FileKind::empty;

  // False when the bytes show a file of another kind.
  bool cut(std::string_view bytes) {
    if (kindJudged) return cutJudged(bytes);
    partial.append(bytes);
    if (partial.find('\n') == std::string::npos && partial.size() < 4096) return true;
    if (!judge()) return false;
    std::string held;
    held.swap(partial);
    return cutJudged(held);
  }
  bool cutJudged(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      if (end == std::string_view::npos) {
        partial.append(bytes);
        return true;
      }
      const std::string_view piece = bytes.substr(0, end + 1);
      bytes.remove_prefix(end + 1);
      if (partial.empty()) {
        take(lineCharacters(piece), ++number);
      } else {
        partial.append(piece);
        take(lineCharacters(partial), ++number);
        partial.clear();
      }
    }
    return true;
  }
  bool judge() {
    kindJudged = true;
    kind = judgeKindOfStart(partial);
    return kind == FileKind::archiveLines || kind == FileKind::empty;
  }
  bool finish() {
    if (!kindJudged && !judge()) return false;
    const std::size_t length = lengthBeforeEndFiller(partial);
    if (length > 0) take(lineCharacters(std::string_view(partial).substr(0, length)), ++number);
    partial.clear();
    return true;
  }
};

bool startInflating(Inflater& inflater, std::string& reason) {
  if (inflater.started) inflateEnd(&inflater.stream);
  inflater.stream = z_stream{};
  inflater.started = inflateInit2(&inflater.stream, 16 + MAX_WBITS) == Z_OK;
  if (!inflater.started) reason = "zlib cannot start (out of memory)";
  return inflater.started;
}

// Inflates the bytes read; a gzip file may hold several streams one after
// another, read as one.
bool inflateBlock(Inflater& inflater, std::string_view bytes, LineCutter& cutter, bool& streamEnded,
                  std::string& reason) {
  z_stream& stream = inflater.stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  while (stream.avail_in > 0) {
    if (streamEnded) {
      if (inflateReset(&stream) != Z_OK) return false;
      streamEnded = false;
    }
    stream.next_out = reinterpret_cast<Bytef*>(inflater.inflated.data());
    stream.avail_out = static_cast<uInt>(inflater.inflated.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = inflater.inflated.size() - stream.avail_out;
    if (produced > 0 && !cutter.cut({inflater.inflated.data(), produced})) {
      reason = std::string(refusalOfKind(cutter.kind));
      return false;
    }
    if (result == Z_STREAM_END) {
      streamEnded = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      reason = "the gzip stream is corrupt";
      if (stream.msg != nullptr) reason += std::string(" (") + stream.msg + ")";
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

bool readThroughInflater(ArchiveInput& input, const TakeLine& take, std::string& reason);

}  // namespace

// The buffers and zlib's state last one read: however many inputs a run
// names, it holds those of one.
bool readArchiveLines(ArchiveInput& input, const TakeLine& take, std::string& reason) {
  input.inflater = std::make_unique<Inflater>();
  const bool read = readThroughInflater(input, take, reason);
  input.inflater.reset();
  return read;
}

namespace {

bool readThroughInflater(ArchiveInput& input, const TakeLine& take, std::string& reason) {
  platform::Failure failure = platform::moveToPosition(input.handle, 0);
  if (failure.failed()) {
    reason = std::string(platform::failureReason(failure));
    return false;
  }
  Inflater& inflater = *input.inflater;
  LineCutter cutter{take, {}, 0, false, FileKind::empty};
  Sha256 digest;
  bool first = true;
  bool streamEnded = false;
  for (;;) {
    int count = 0;
    failure = platform::readSome(input.handle, inflater.raw.data(), readBlock, count);
    if (failure.failed()) {
      reason = std::string(platform::failureReason(failure));
      return false;
    }
    if (count == 0) break;
    const std::string_view bytes(inflater.raw.data(), static_cast<std::size_t>(count));
    digest.add(bytes);
    if (first) {
      first = false;
      input.compressed = bytes.starts_with(gzipMagic);
      if (input.compressed && !startInflating(inflater, reason)) return false;
    }
    if (input.compressed) {
      if (!inflateBlock(inflater, bytes, cutter, streamEnded, reason)) return false;
    } else if (!cutter.cut(bytes)) {
      reason = std::string(refusalOfKind(cutter.kind));
      return false;
    }
  }
  if (input.compressed && !streamEnded) {
    reason = "the gzip stream ends early: the file is truncated";
    return false;
  }
  if (!cutter.finish()) {
    reason = std::string(refusalOfKind(cutter.kind));
    return false;
  }
  input.digestText = digest.finishAsHex();
  return true;
}

}  // namespace

FileKind kindOfExistingFile(const std::string& name) {
  platform::Handle handle = platform::noHandle;
  if (platform::openForReading(name.c_str(), handle).failed()) return FileKind::empty;
  char bytes[4096];
  int count = 0;
  const bool read = !platform::readSome(handle, bytes, sizeof bytes, count).failed();
  platform::closeHandle(handle);
  return read ? judgeKindOfStart(std::string_view(bytes, static_cast<std::size_t>(count)))
              : FileKind::empty;
}

}  // namespace talven::import
