// An archive file as talven-import reads it: opened and prepared for its
// passes by the companion library (standard input copied to a scratch file
// first), plain or gzip-compressed, told by the core's rule of what a file
// is, decompressed through zlib as it is read, its lines cut by the core's
// line rules, and every byte of the file as it stands digested. A file of
// another kind (observations, cards, UTF-16 text) is refused before its
// first line is handed on, and so is a gzip stream that is corrupt or ends
// early, when it is met.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "companion/input_passes.h"
#include "core/file_kind.h"
#include "core/sha256.h"
#include "platform/platform.h"

namespace talven::import {

// Why talven-import refuses a file of the kind judged: "holds 28-column
// observations, which talven-import does not read: they are ready for
// talven-check"; empty for the kinds it reads.
std::string kindRefusal(const FileJudgement& judgement);

struct Inflater;

struct ArchiveInput {
  companion::PassInput input;  // its name as given; "-" is standard input
  bool compressed = false;
  std::string digestText;  // SHA-256 of the file's bytes, once read to its end
  std::unique_ptr<Inflater> inflater;

  ArchiveInput();
  ~ArchiveInput();
  ArchiveInput(ArchiveInput&&) noexcept;
  ArchiveInput& operator=(ArchiveInput&&) noexcept;
};

// Opens the file, reading nothing; false, the failure said, when it cannot
// be.
bool openedArchiveInput(ArchiveInput& input, std::string_view name);

// Makes it ready to be read from its start, a stream copied to a scratch
// file first; false, the failure said, when it cannot be.
bool preparedToRead(ArchiveInput& input);

// Called with each line's characters and its number, from 1.
using TakeLine = std::function<void(std::string_view, std::int64_t)>;

// Reads the file from its start to its end, handing on every line; false,
// with the reason, when a read fails, the stream is corrupt or the file is
// of another kind. Reads again from the start when called again.
bool readArchiveLines(ArchiveInput& input, const TakeLine& take, std::string& reason);

// The kind of an existing file as its first bytes tell it, for an OUTPUT
// that must not be an archive; empty for a file that cannot be read.
FileKind kindOfExistingFile(const std::string& name);

inline const std::string& nameOf(const ArchiveInput& input) { return input.input.name; }

}  // namespace talven::import
