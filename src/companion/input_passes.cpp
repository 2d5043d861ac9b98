// Opening or spooling the input, its passes and its lines by offset, by
// the core's line rules.
#include "companion/input_passes.h"

#include <algorithm>

#include "companion/run.h"
#include "core/line_rules.h"
#include "core/text_builder.h"
#include "platform/windows_habits.h"

namespace talven::companion {
namespace {

// Turns an input into a file that can be read more than once and at any offset: a regular file is
// read in place, anything else is first copied to a scratch file. Opening sets source, preparing
// settles handle, start, size and dataEnd, and findDataEnd may then lower dataEnd; passes and
// fetchers come after that. A pass reads lines in order and can feed a digest on the way, until
// finishPass hands over the remainder. A fetcher goes to a line by its offset, through a window of
// bytes it keeps between calls.
constexpr int windowBytes = 64 * 1024;
// A line fetched out of order is read with a small window first: a file
// whose records are far apart would otherwise read a whole window a line.
constexpr int smallWindowBytes = 512;

// Offsets count from input.start: if 100 bytes of standard input were read before the run, offset
// 20 is read at 120 in the file.
platform::Failure readInputAt(const PassInput& input, std::uint64_t offset, char* bytes,
                              int capacity, int& count) {
  return platform::readAt(input.handle, input.start + offset, bytes, capacity, count);
}

platform::Failure copyStream(platform::Handle source, platform::Handle spool) {
  std::vector<char> block(windowBytes);
  for (;;) {
    int count = 0;
    platform::Failure failure = platform::readSome(source, block.data(), windowBytes, count);
    // A count of 0 without a failure is the end of the stream, so this one return serves both
    // success and a failed read.
    if (failure.failed() || count == 0) return failure;
    failure = platform::writeAll(spool, block.data(), count);
    if (failure.failed()) return failure;
  }
}

platform::Failure spool(PassInput& input) {
  // Set before anything can fail: preparedForPasses words its complaint by it, and closePassInput
  // closes the handle by it.
  input.spooled = true;
  platform::Failure failure = platform::openScratchFile(input.handle);
  if (failure.failed()) {
    input.handle = platform::noHandle;
    return failure;
  }
  input.start = 0;
  return copyStream(input.source, input.handle);
}

// Makes the window hold up to `wanted` bytes from `offset` on, as far as
// the data goes.
platform::Failure load(const PassInput& input, InputWindow& window, std::uint64_t offset,
                       int wanted) {
  // The buffer is never made larger than this, so `wanted` must not exceed windowBytes.
  if (window.bytes.size() < static_cast<std::size_t>(windowBytes)) window.bytes.resize(windowBytes);
  // An offset at or past the end of the data gives 0; the plain subtraction would wrap to a huge
  // number.
  const std::uint64_t available = input.dataEnd > offset ? input.dataEnd - offset : 0;
  const int target =
      static_cast<int>(std::min<std::uint64_t>(available, static_cast<std::uint64_t>(wanted)));
  window.offset = offset;
  window.length = 0;
  // A read may give fewer bytes than asked, so it is repeated; a count of 0 leaves the window
  // shorter than the target. The length grows with each read, so after a failure the window still
  // claims no byte it lacks.
  while (window.length < target) {
    int count = 0;
    const platform::Failure failure =
        readInputAt(input, offset + static_cast<std::uint64_t>(window.length),
                    window.bytes.data() + window.length, target - window.length, count);
    if (failure.failed()) return failure;
    if (count == 0) break;
    window.length += count;
  }
  return {};
}

std::string_view held(const InputWindow& window, std::uint64_t from) {
  // `from` must not lie before the window or past its end, or the subtraction wraps. The view
  // points into the window and is good until the next load.
  const auto start = static_cast<std::size_t>(from - window.offset);
  return {window.bytes.data() + start, static_cast<std::size_t>(window.length) - start};
}

bool holds(const InputWindow& window, std::uint64_t offset) {
  return offset >= window.offset &&
         offset < window.offset + static_cast<std::uint64_t>(window.length);
}

// A whole line of `width` characters, as nearly every line is: its length
// with its line end, or 0.
int wholeLine(std::string_view bytes, int width) {
  return wholeLineLength(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 64)),
                         width);
}

void describeWholeLine(std::string_view bytes, int width, int length, ScannedLine& line) {
  line.characters = bytes.substr(0, static_cast<std::size_t>(width));
  // For a width of 20, a length of 22 means CR and LF, and 21 a lone LF.
  line.endsInCrLf = length == width + 2;
}

// The line given by its bytes from its first one, `lineFeed` the place of
// its LF among them (npos for a last line without one).
void describeLine(std::string_view bytes, std::size_t lineFeed, ScannedLine& line) {
  const std::size_t length = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
  line.characters = lineCharacters(bytes.substr(0, std::min<std::size_t>(length, keptLineBytes)));
  // The characters must stop just before a CR that stands right before the LF: in "ab\r\n" the LF
  // is at 3 and two characters are kept, so 2 + 1 = 3 and byte 2 is the CR. A line cut at
  // keptLineBytes ends well short of its LF and fails the test.
  line.endsInCrLf = lineFeed != std::string_view::npos && lineFeed == line.characters.size() + 1 &&
                    bytes[line.characters.size()] == '\r';
}

void digestBlock(void* reader, std::string_view bytes) {
  InputPass& pass = *static_cast<InputPass*>(reader);
  pass.digest->pass(bytes, pass.pending);
}

}  // namespace

platform::Failure openPassInput(PassInput& input, std::string_view name) {
  input = PassInput{};
  input.name = name;
  input.source = platform::standardInput();
  // For "-" the source stays standard input, which closePassInput leaves open.
  if (input.name == "-") return {};
  const platform::Failure failure = platform::openForReading(input.name.c_str(), input.source);
  if (failure.failed()) input.source = platform::noHandle;
  return failure;
}

bool openedPassInput(PassInput& input, std::string_view name) {
  const std::string word(name);
  if (word != "-" && platform::pathKind(word.c_str()) == platform::PathKind::folder) {
    complain(name, "is a folder");
    return false;
  }
  return passed(name, openPassInput(input, name));
}

// A pattern that matched a file was replaced by its names.
bool openedInputOfFileWord(PassInput& input, std::string_view name) {
  const std::string word(name);
  // So a wildcard word that gets this far matched nothing, unless a file bears that very name,
  // which is then opened as any other.
  if (platform::isWildcardWord(name, platform::commandShell()) &&
      platform::pathKind(word.c_str()) == platform::PathKind::none) {
    complain(name, platform::unmatchedPatternReason);
    return false;
  }
  return openedPassInput(input, name);
}

void appendInputsOfFileWord(std::string_view word, std::vector<std::string>& inputs) {
  const std::size_t first = inputs.size();
  if (!platform::appendNamesOfFileWord(word, platform::commandShell(), inputs)) return;
  platform::FileReach output;
  // Standard output that goes to a console or a pipe cannot be one of the matched files, so there
  // is nothing to leave out.
  if (platform::reachOfHandle(platform::standardOutput(), output).failed() || !output.regularFile) {
    return;
  }
  const auto isOutput = [&output](const std::string& name) {
    const bool same = platform::sameRegularFile(platform::reachOfName(name.c_str()), output);
    if (same) complain(name, "left out: standard output goes to it");
    return same;
  };
  inputs.erase(
      std::remove_if(inputs.begin() + static_cast<std::ptrdiff_t>(first), inputs.end(), isOutput),
      inputs.end());
  // Nothing else matched: the pattern stays, and its message says so.
  if (inputs.size() == first) inputs.emplace_back(word);
}

// A regular file is read from where it stands: standard input redirected
// from a file may have been read in part before the run.
platform::Failure preparePassInput(PassInput& input) {
  std::int64_t position = 0;
  platform::Failure failure;
  // A regular file whose position cannot be told is spooled like a pipe, since its start would be
  // unknown.
  if (platform::isRegularFile(input.source) &&
      !platform::filePosition(input.source, position).failed()) {
    input.handle = input.source;
    input.start = static_cast<std::uint64_t>(position);
  } else {
    failure = spool(input);
  }
  std::uint64_t size = 0;
  if (!failure.failed()) failure = platform::fileSize(input.handle, size);
  if (failure.failed()) return failure;
  // A file of 1000 bytes already read up to 200 has a size of 800 here; a position past the end
  // gives 0.
  input.size = size > input.start ? size - input.start : 0;
  input.dataEnd = input.size;
  return {};
}

bool preparedForPasses(PassInput& input) {
  const platform::Failure failure = preparePassInput(input);
  if (!failure.failed()) return true;
  stopIfInterruptedBy(failure);
  std::string reason(platform::failureReason(failure));
  if (input.spooled) reason += " (while copying it to a temporary file, to read it twice)";
  complain(input.name, reason);
  return false;
}

platform::Failure findDataEnd(PassInput& input) {
  std::vector<char> block(4096);
  std::uint64_t end = input.size;
  // Goes back from the end a block at a time: for 10000 bytes it reads from 5904, then 1808, then
  // 0. A block that is all filler moves the end to its start; the first with data settles it. Data
  // that is filler throughout leaves an end of 0.
  while (end > 0) {
    const std::uint64_t from = end > block.size() ? end - block.size() : 0;
    int count = 0;
    const platform::Failure failure =
        readInputAt(input, from, block.data(), static_cast<int>(end - from), count);
    if (failure.failed()) return failure;
    const std::size_t data =
        lengthBeforeEndFiller(std::string_view(block.data(), static_cast<std::size_t>(count)));
    if (data > 0) {
      end = from + data;
      break;
    }
    end = from;
  }
  input.dataEnd = end;
  return {};
}

platform::Failure readFirstBytes(const PassInput& input, std::span<char> room, int& count) {
  const int wanted = static_cast<int>(std::min<std::uint64_t>(room.size(), input.size));
  count = 0;
  while (count < wanted) {
    int read = 0;
    const platform::Failure failure = readInputAt(input, static_cast<std::uint64_t>(count),
                                                  room.data() + count, wanted - count, read);
    if (failure.failed()) return failure;
    if (read == 0) break;
    count += read;
  }
  return {};
}

platform::Failure judgeInputKind(const PassInput& input, FileJudgement& judgement) {
  std::string sample(fileKindSampleBytes, '\0');
  int count = 0;
  const platform::Failure failure = readFirstBytes(input, sample, count);
  if (failure.failed()) return failure;
  // The sample was made at full size with zero bytes; those not read must go, or a short file
  // would be judged by them.
  sample.resize(static_cast<std::size_t>(count));
  judgement = judgeFileKind(sample);
  return {};
}

std::string kindRefusal(const FileJudgement& judgement, std::string_view name,
                        std::string_view doesNot) {
  std::string text(fileKindDescription(judgement.kind));
  appendParts(text, ", which ", doesNot, ": ", fileKindRemedy(judgement.kind, shownName(name)));
  return text;
}

void closePassInput(PassInput& input) {
  // Unless the input was spooled, handle and source are the same handle, and closing both would
  // close it twice. Clearing them below makes a second call harmless.
  if (input.spooled && input.handle != platform::noHandle) platform::closeHandle(input.handle);
  if (input.name != "-" && input.source != platform::noHandle) platform::closeHandle(input.source);
  input.source = input.handle = platform::noHandle;
}

platform::Failure startPass(InputPass& pass, const PassInput& input, BlockRelay* digest) {
  // A failed move is returned at the end, with the pass set up all the same; the caller must look
  // at it before reading lines, which would otherwise come from the wrong place.
  const platform::Failure failure =
      platform::moveToPosition(input.handle, static_cast<std::int64_t>(input.start));
  startLineSource(pass.source, input.handle, pass.storage->block, pass.storage->room);
  pass.digest = digest;
  pass.pending.clear();
  pass.markBytes = input.markBytes;
  if (digest != nullptr) {
    pass.source.blockRead = digestBlock;
    // The source keeps the address of this pass, so the pass must stay where it is while lines are
    // read from it.
    pass.source.blockReader = &pass;
  }
  return failure;
}

void passOverMark(const InputPass& pass, ScannedLine& line) {
  // With a mark of 3, a line at offset 0 becomes one at offset 3, so its offset still names its
  // first character. A line shorter than the mark becomes empty. Which line it is given is not
  // checked here.
  const auto mark = std::min(line.characters.size(), static_cast<std::size_t>(pass.markBytes));
  line.characters.remove_prefix(mark);
  line.offset += mark;
}

void finishPass(InputPass& pass) {
  // The last bytes seldom fill a block, and the digest would lack them. This must come before the
  // relay's finishAsHex; the cleared pointer makes a second call do nothing.
  if (pass.digest != nullptr) pass.digest->hand(pass.pending);
  pass.digest = nullptr;
}

void startFetcher(LineFetcher& fetcher, const PassInput& input, int width) {
  // The input is kept by address and must outlive the fetcher; its dataEnd is read anew at each
  // fetch.
  fetcher.input = &input;
  fetcher.width = width;
  // An empty window holds no offset, so bytes left from an earlier input cannot be taken for this
  // one's.
  fetcher.window.offset = 0;
  fetcher.window.length = 0;
}

platform::Failure fetchLine(LineFetcher& fetcher, std::uint64_t offset, ScannedLine& line) {
  const PassInput& input = *fetcher.input;
  InputWindow& window = fetcher.window;
  const std::uint64_t windowEnd = window.offset + static_cast<std::uint64_t>(window.length);
  // The common case: a line of the expected width already in the window needs no read and no
  // search for its LF.
  if (holds(window, offset)) {
    const std::string_view bytes = held(window, offset);
    if (const int length = wholeLine(bytes, fetcher.width)) {
      line.offset = offset;
      describeWholeLine(bytes, fetcher.width, length, line);
      return {};
    }
  }
  // Enough of the line in hand to find its LF, or its first kept bytes.
  const auto inHand = [&] {
    if (!holds(window, offset)) return false;
    const std::string_view bytes = held(window, offset);
    // The last test accepts a final line without an LF: once the window reaches dataEnd, no more
    // of it can come.
    return bytes.find('\n') != std::string_view::npos || bytes.size() > keptLineBytes ||
           window.offset + static_cast<std::uint64_t>(window.length) >= input.dataEnd;
  };
  if (!inHand()) {
    // Reading on from where the window ends, the file is read in order:
    // a whole window. Elsewhere a small one, then a whole one if the line
    // is longer.
    const bool following = offset >= window.offset && offset < windowEnd + windowBytes;
    platform::Failure failure =
        load(input, window, offset, following ? windowBytes : smallWindowBytes);
    // Loads again from the same offset, so the line starts at the window's first byte and has the
    // most room to end in it.
    if (!failure.failed() && !inHand()) failure = load(input, window, offset, windowBytes);
    if (failure.failed()) return failure;
  }
  const std::string_view bytes = held(window, offset);
  line.offset = offset;
  // When a long line's LF lies beyond the window the search gives npos, and the line is described
  // by its first kept bytes, as one without a CRLF.
  describeLine(bytes, bytes.find('\n'), line);
  return {};
}

}  // namespace talven::companion
