// An input read in passes: each pass reads its lines from the start, by the
// core's line source, and a line is read again later by its offset. A
// regular file is read where it is; standard input, or any stream that
// cannot be read twice, is first copied whole to a scratch file. The first
// pass may hand every byte it reads to a digest, so that no pass reads the
// file for its digest alone.
//
// Lines fall by the core's line rules: a line ends at LF, its characters
// at its first CR or LF. A line keeps its first `keptLineBytes` bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/block_relay.h"
#include "core/file_kind.h"
#include "core/line_source.h"
#include "platform/platform.h"

namespace talven::companion {

inline constexpr int keptLineBytes = 4096;

// The line source's storage. A file is read in large blocks: a read of the
// system costs more than the lines of a block do.
struct LineStorage {
  std::array<char, 65536> block;         // the block in hand
  std::array<char, keptLineBytes> room;  // the first bytes of a line across blocks
};

struct PassInput {
  std::string name;                              // as given; "-" is standard input
  platform::Handle source = platform::noHandle;  // the input as opened
  platform::Handle handle = platform::noHandle;  // the file read: the input, or its spool
  bool spooled = false;
  std::uint64_t start = 0;    // where the input begins in `handle`: a pass starts there
  std::uint64_t size = 0;     // every byte of the input, from `start`
  std::uint64_t dataEnd = 0;  // the bytes before the end filler, once found
  int markBytes = 0;          // a leading byte-order mark's, passed over as no data when set
};

// Opens the input, reading nothing.
platform::Failure openPassInput(PassInput& input, std::string_view name);

// Opens the input as openPassInput does, or says why it cannot be, a folder
// as such (Windows itself would say only that access is denied); false
// when it failed.
bool openedPassInput(PassInput& input, std::string_view name);

// openedPassInput for a name appendInputsOfFileWord gave: a pattern that
// matched nothing is said to, by the pattern.
bool openedInputOfFileWord(PassInput& input, std::string_view name);

// Appends the inputs a file word of a program that reads many files names
// (appendNamesOfFileWord). A file a pattern matched that standard output
// goes to is left out with a note: cmd makes all.csv of
// `talven-check --csv * > all.csv` before the program starts, and the
// report would be read as an input while it is written. A pattern that
// matched that file alone stands for itself, as one that matched nothing.
void appendInputsOfFileWord(std::string_view word, std::vector<std::string>& inputs);

// Makes the input ready for its passes: a stream is copied to a scratch
// file first.
platform::Failure preparePassInput(PassInput& input);

// preparePassInput, its failure said under the input's name (a copy's as
// such); false when it failed.
bool preparedForPasses(PassInput& input);

// Finds where the data ends: before the run of Ctrl-Z and NUL bytes that
// ends the file, if there is one.
platform::Failure findDataEnd(PassInput& input);

// The input's first bytes, up to the room given, read without moving the
// passes' place: for a look at what the file is before any pass.
platform::Failure readFirstBytes(const PassInput& input, std::span<char> room, int& count);

// What the input is, judged by the core from its first bytes.
platform::Failure judgeInputKind(const PassInput& input, FileJudgement& judgement);

// Why a program refuses an input of the kind judged: "is gzip-compressed,
// which talven-fill does not read: decompress it first (gzip -d NAME)".
std::string kindRefusal(const FileJudgement& judgement, std::string_view name,
                        std::string_view doesNot);

void closePassInput(PassInput& input);

// The input is closed however the run ends, out of memory included.
struct PassInputClosed {
  PassInput& input;
  ~PassInputClosed() { closePassInput(input); }
};

// One pass over the lines from the input's start; with a digest, every
// byte read goes to it.
struct InputPass {
  std::unique_ptr<LineStorage> storage = std::make_unique<LineStorage>();
  LineSource source;
  BlockRelay* digest = nullptr;
  std::string pending;  // bytes not yet handed to the digest
  int markBytes = 0;    // the input's byte-order mark, left out of the first line
};

platform::Failure startPass(InputPass& pass, const PassInput& input, BlockRelay* digest);

// Hands the last bytes read to the digest.
void finishPass(InputPass& pass);

struct ScannedLine {
  std::string_view characters;  // before the first CR or LF, at most keptLineBytes
  std::uint64_t offset = 0;     // of the line's first byte, from the input's start
  std::int64_t number = 0;      // from 1
  bool endsInCrLf = false;      // the characters are followed by CR LF and nothing else
};

// The first line less the byte-order mark before it.
void passOverMark(const InputPass& pass, ScannedLine& line);

// Hands every line to `take`, the whole lines of `width` characters by the
// line source's short path; the last outcome, the end or a failed read.
template <typename Take>
NextLine scanLines(InputPass& pass, int width, Take take) {
  ScannedLine line;
  const NextLine last =
      takeEveryLine(pass.source, width, [&](std::string_view characters, LineNumber number) {
        line.characters = characters;
        line.offset = pass.source.lineStart;
        line.number = number;
        if (number == 1 && pass.markBytes != 0) [[unlikely]]
          passOverMark(pass, line);
        take(line);
      });
  finishPass(pass);
  return last;
}

// Bytes of the file held in memory: [offset, offset + length).
struct InputWindow {
  std::vector<char> bytes;
  std::uint64_t offset = 0;
  int length = 0;
};

// The line at a known offset, read out of order; a window kept between
// calls serves lines that follow one another with one read. Lines of
// `width` characters are taken without a search for their end.
struct LineFetcher {
  const PassInput* input = nullptr;
  int width = 0;
  InputWindow window;
};

void startFetcher(LineFetcher& fetcher, const PassInput& input, int width);
platform::Failure fetchLine(LineFetcher& fetcher, std::uint64_t offset, ScannedLine& line);

}  // namespace talven::companion
