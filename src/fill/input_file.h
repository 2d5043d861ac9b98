// The input as talven-fill reads it: several times from its start, and its
// kept records again by their offsets, in time order. A regular file is
// read where it is; standard input, or any stream that cannot be read
// twice, is spooled first to a temporary file.
//
// Lines fall by the core's line rules: a line ends at LF, its characters
// at its first CR or LF, and a run of Ctrl-Z and NUL bytes that ends the
// file is not data. A line keeps its first `keptLineBytes` bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_source.h"
#include "core/surface_record.h"
#include "fill/block_relay.h"
#include "platform/platform.h"

namespace talven::fill {

inline constexpr int keptLineBytes = 4096;

struct InputFile {
  std::string name;                              // as given; "-" is standard input
  platform::Handle source = platform::noHandle;  // the input as opened
  platform::Handle handle = platform::noHandle;  // the file read: the input, or its spool
  bool spooled = false;
  std::uint64_t size = 0;     // every byte of the file
  std::uint64_t dataEnd = 0;  // the bytes before the end filler
  int markBytes = 0;          // a leading UTF-8 byte-order mark's, passed over as no data
};

// Opens the input, reading nothing. False, with the system's words, when
// it cannot be opened.
bool openInput(InputFile& input, std::string& reason);

// Whether the input must be spooled before it can be read twice.
bool needsSpool(const InputFile& input);

// Makes the input ready to be read from its start: `spool`, a new file
// open for reading and writing, receives a stream's bytes first.
bool prepareInput(InputFile& input, platform::Handle spool, std::string& reason);

void closeInput(InputFile& input);

// The file's first bytes, up to `count` of its data, by which the core
// judges what it is.
bool readFirstBytes(const InputFile& input, int count, std::string& bytes, std::string& reason);

// Bytes of the file held in memory: [offset, offset + length).
struct InputWindow {
  std::vector<char> bytes;
  std::uint64_t offset = 0;
  int length = 0;
};

struct ScannedLine {
  std::string_view characters;  // before the first CR or LF, at most keptLineBytes
  std::uint64_t offset = 0;     // of the line's first byte
  std::int64_t number = 0;      // from 1
  bool endsInCrLf = false;      // the characters are followed by CR LF and nothing else
};

// The lines from the file's start, in order, by the core's line source,
// each with where it starts; with a relay, every byte read goes to it.
struct LineScan {
  std::vector<char> block;
  std::vector<char> room;
  LineSource source;
  BlockRelay* relay = nullptr;
  std::string relayed;  // bytes not yet handed to the relay
  int markBytes = 0;    // the input's byte-order mark, left out of the first line
};

void startScan(LineScan& scan, const InputFile& input, BlockRelay* relay);

// The first line less the byte-order mark before it.
void passOverMark(const LineScan& scan, ScannedLine& line);

// Hands the last bytes read to the relay.
void finishScan(LineScan& scan);

// Hands every line to `take`; false, with the system's words, when a read
// fails.
template <typename Take>
bool scanLines(LineScan& scan, Take take, std::string& reason) {
  ScannedLine line;
  const NextLine last = takeEveryLine(scan.source, surfaceRecordWidth,
                                      [&](std::string_view characters, LineNumber number) {
                                        line.characters = characters;
                                        line.offset = scan.source.lineStart;
                                        line.number = number;
                                        if (number == 1 && scan.markBytes != 0) [[unlikely]]
                                          passOverMark(scan, line);
                                        take(line);
                                      });
  finishScan(scan);
  if (last.outcome != LineOutcome::failed) return true;
  reason = std::string(platform::failureReason(last.failure));
  return false;
}

// The line at a known offset, read out of order; a window kept between
// calls serves lines that follow one another with one read.
struct LineFetcher {
  const InputFile* input = nullptr;
  InputWindow window;
};

void startFetcher(LineFetcher& fetcher, const InputFile& input);
bool fetchLine(LineFetcher& fetcher, std::uint64_t offset, ScannedLine& line, std::string& reason);

}  // namespace talven::fill
