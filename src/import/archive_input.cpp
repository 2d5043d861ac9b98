// Reading an archive through zlib, a block at a time.
#include "import/archive_input.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "core/line_rules.h"

namespace talven::import {
namespace {

// Reads an input block by block, plain or gzipped, and hands its lines to a callback as they are
// completed. readArchiveLines sets up an Inflater for the one read; readThroughInflater judges
// from the first block whether the bytes are gzip, and passes them to a LineCutter directly or by
// way of inflateBlock. The cutter holds lines back until it has judged the kind of the content. A
// later block can still fail after lines were taken, so those lines count only once the read gives
// true.
constexpr int readBlock = 64 * 1024;
constexpr std::size_t inflatedBlock = 128 * 1024;
}  // namespace

// zlib's stream and its buffers, apart so that no header of zlib's is
// needed by the program's other files.
struct Inflater {
  z_stream stream{};
  // Set only when inflateInit2 succeeded, so that the destructor never ends a stream zlib did not
  // start.
  bool started = false;
  std::vector<char> raw = std::vector<char>(readBlock);
  std::vector<char> inflated = std::vector<char>(inflatedBlock);

  ~Inflater() {
    if (started) inflateEnd(&stream);
  }
};

// Defaulted here, where Inflater is a complete type, since destroying or replacing the one an
// input owns needs its definition.
ArchiveInput::ArchiveInput() = default;
ArchiveInput::~ArchiveInput() { companion::closePassInput(input); }
ArchiveInput::ArchiveInput(ArchiveInput&&) noexcept = default;
ArchiveInput& ArchiveInput::operator=(ArchiveInput&&) noexcept = default;

std::string kindRefusal(const FileJudgement& judgement) {
  std::string text;
  switch (judgement.kind) {
    case FileKind::surfaceArchive:
    // Empty text means the kind is accepted; judge and its callers go by that alone.
    case FileKind::empty: return text;
    case FileKind::observations: text = "holds 28-column observations"; break;
    case FileKind::other: text = "holds bytes no text holds"; break;
    default: text = std::string(fileKindDescription(judgement.kind)); break;
  }
  text += ", which talven-import does not read";
  if (judgement.kind == FileKind::observations) text += ": they are ready for talven-check";
  if (judgement.kind == FileKind::utf16) text += ": save it as plain text";
  return text;
}

bool openedArchiveInput(ArchiveInput& input, std::string_view name) {
  return companion::openedInputOfFileWord(input.input, name);
}

bool preparedToRead(ArchiveInput& input) { return companion::preparedForPasses(input.input); }

namespace {

// Cuts the bytes handed to it into lines, the core's line rules over each.
struct LineCutter {
  const TakeLine& take;
  std::string partial;  // a line begun in an earlier block
  std::int64_t number = 0;
  bool kindJudged = false;

  // To be set before the first cut, as judge chooses its test by it.
  bool gzipped = false;  // the bytes are a gzip file's content
  FileJudgement judgement;

  // False when the bytes show a file of another kind. The kind is judged
  // on the first fileKindSampleBytes bytes, the lines cut after it.
  bool cut(std::string_view bytes) {
    if (kindJudged) return cutJudged(bytes);
    partial.append(bytes);
    // True here says only that nothing speaks against the bytes so far; no line has been taken
    // yet.
    if (partial.size() < fileKindSampleBytes) return true;
    if (!judge()) return false;
    std::string held;
    // cutJudged appends an unfinished line to partial, so the held bytes are moved out first;
    // otherwise it would change the string it is reading.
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
    // partial may hold a whole block by now; the cut to the sample's size keeps the judgement from
    // depending on how much came at once.
    const std::string_view sample = std::string_view(partial).substr(0, fileKindSampleBytes);
    judgement = gzipped ? judgeGzipContent(sample) : judgeFileKind(sample);
    return kindRefusal(judgement).empty();
  }
  bool finish() {
    // An input shorter than the sample reaches its end unjudged, its lines still held in partial.
    if (!kindJudged) {
      if (!judge()) return false;
      std::string held;
      held.swap(partial);
      cutJudged(held);
    }
    // What is left has no LF. It counts as a last line only if something stands before the end
    // filler.
    const std::size_t length = lengthBeforeEndFiller(partial);
    if (length > 0) take(lineCharacters(std::string_view(partial).substr(0, length)), ++number);
    partial.clear();
    return true;
  }
};

bool startInflating(Inflater& inflater, std::string& reason) {
  if (inflater.started) inflateEnd(&inflater.stream);
  inflater.stream = z_stream{};
  // The 16 added to the window bits makes zlib expect a gzip header and trailer, not its own
  // format.
  inflater.started = inflateInit2(&inflater.stream, 16 + MAX_WBITS) == Z_OK;
  if (!inflater.started) reason = "zlib cannot start (out of memory)";
  return inflater.started;
}

// Inflates the bytes read; a gzip file may hold several streams one after
// another, read as one.
bool inflateBlock(Inflater& inflater, std::string_view bytes, LineCutter& cutter, bool& streamEnded,
                  std::string& reason) {
  z_stream& stream = inflater.stream;
  // zlib declares its input pointer without const, but inflate does not write through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  while (stream.avail_in > 0) {
    // The next stream is begun only when bytes follow the last one, so streamEnded is still true
    // if the file ends there.
    if (streamEnded) {
      if (inflateReset(&stream) != Z_OK) return false;
      streamEnded = false;
    }
    stream.next_out = reinterpret_cast<Bytef*>(inflater.inflated.data());
    stream.avail_out = static_cast<uInt>(inflater.inflated.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = inflater.inflated.size() - stream.avail_out;
    // Output is cut before the result is looked at, since the call that ends a stream can also
    // produce its last bytes.
    if (produced > 0 && !cutter.cut({inflater.inflated.data(), produced})) {
      reason = kindRefusal(cutter.judgement);
      return false;
    }
    if (result == Z_STREAM_END) {
      // Z_BUF_ERROR says only that this call could make no progress; it is not fatal, and the next
      // round offers an empty output buffer.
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
  const companion::PassInput& source = input.input;
  platform::Failure failure =
      platform::moveToPosition(source.handle, static_cast<std::int64_t>(source.start));
  if (failure.failed()) {
    reason = std::string(platform::failureReason(failure));
    return false;
  }
  Inflater& inflater = *input.inflater;
  // The values follow the order of LineCutter's fields; a field added among them shifts the rest.
  LineCutter cutter{take, {}, 0, false, false, {}};
  Sha256 digest;
  bool first = true;
  bool streamEnded = false;
  for (;;) {
    int count = 0;
    failure = platform::readSome(source.handle, inflater.raw.data(), readBlock, count);
    if (failure.failed()) {
      reason = std::string(platform::failureReason(failure));
      return false;
    }
    if (count == 0) break;
    const std::string_view bytes(inflater.raw.data(), static_cast<std::size_t>(count));
    // The digest is of the bytes as stored, before any inflating.
    digest.add(bytes);
    if (first) {
      first = false;
      input.compressed = judgeFileKind(bytes).kind == FileKind::gzip;
      cutter.gzipped = input.compressed;
      if (input.compressed && !startInflating(inflater, reason)) return false;
    }
    if (input.compressed) {
      if (!inflateBlock(inflater, bytes, cutter, streamEnded, reason)) return false;
    } else if (!cutter.cut(bytes)) {
      reason = kindRefusal(cutter.judgement);
      return false;
    }
  }
  // Checked before finish, so that the broken last line of a truncated file is not handed on as a
  // whole one.
  if (input.compressed && !streamEnded) {
    reason = "the gzip stream ends early: the file is truncated";
    return false;
  }
  if (!cutter.finish()) {
    reason = kindRefusal(cutter.judgement);
    return false;
  }
  input.digestText = digest.finishAsHex();
  return true;
}

}  // namespace

FileKind kindOfExistingFile(const std::string& name) {
  platform::Handle handle = platform::noHandle;
  // A file that cannot be opened is given as empty, with no word of the failure.
  if (platform::openForReading(name.c_str(), handle).failed()) return FileKind::empty;
  std::string bytes(fileKindSampleBytes, '\0');
  std::size_t held = 0;
  int count = 1;
  // One read may bring fewer bytes than asked for, so reading goes on until the sample is full,
  // the file ends or a read fails; what was held by then is judged.
  while (
      held < bytes.size() && count > 0 &&
      !platform::readSome(handle, bytes.data() + held, static_cast<int>(bytes.size() - held), count)
           .failed()) {
    held += static_cast<std::size_t>(count);
  }
  platform::closeHandle(handle);
  // Without this the unread rest of the buffer, all NUL, would be judged as the file's own bytes.
  bytes.resize(held);
  return judgeFileKind(bytes).kind;
}

}  // namespace talven::import
