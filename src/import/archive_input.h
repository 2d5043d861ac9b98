// An archive file as talven-import reads it: plain or gzip-compressed,
// told by its first bytes, decompressed through zlib as it is read, its
// lines cut by the core's line rules, and every byte of the file as it
// stands digested. A file of another kind (an observation file, cards,
// UTF-16 text) is refused before its first line is handed on, and so is a
// gzip stream that is corrupt or ends early, when it is met.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/sha256.h"
#include "platform/platform.h"

namespace talven::import {

// What a file is, by its first bytes.
enum class FileKind : std::uint8_t {
  empty,
  archiveLines,
  gzip,
  observations,  // 28-column observation lines
  cards,         // the expansion's 79-column cards
  utf16,
};

// TODO(file kind): the core's judgeFileKind takes this rule's place once it
// lands; until then this stand-in tells the kinds talven-import meets.
FileKind judgeKindOfStart(std::string_view firstBytes);

// The reason a file of a kind other than archive lines is refused.
std::string_view refusalOfKind(FileKind kind);

struct Inflater;

struct ArchiveInput {
  std::string name;                              // as given
  platform::Handle handle = platform::noHandle;  // open for reading
  bool compressed = false;
  std::string digestText;  // SHA-256 of the file's bytes, once read to its end
  std::unique_ptr<Inflater> inflater;

  ArchiveInput();
  ~ArchiveInput();
  ArchiveInput(ArchiveInput&&) noexcept;
  ArchiveInput& operator=(ArchiveInput&&) noexcept;
};

// Opens the file; false, with the reason, when it cannot be.
bool openArchiveInput(ArchiveInput& input, std::string& reason);
void closeArchiveInput(ArchiveInput& input);

// Called with each line's characters and its number, from 1.
using TakeLine = std::function<void(std::string_view, std::int64_t)>;

// Reads the file from its start to its end, handing on every line; false,
// with the reason, when a read fails, the stream is corrupt or the file is
// of another kind. Reads again from the start when called again.
bool readArchiveLines(ArchiveInput& input, const TakeLine& take, std::string& reason);

// The kind of an existing file as its first bytes tell it, for an OUTPUT
// that must not be an archive; empty for a file that cannot be read.
FileKind kindOfExistingFile(const std::string& name);

}  // namespace talven::import
