// A file written whole or not at all. The bytes go to a new temporary file
// beside the target, which takes the target's place in one step once every
// byte is written; a failure, or an interrupt, removes the temporary file
// and leaves the earlier file as it was. Several files are written together
// by opening them all, writing each, then committing them in the order the
// program chooses (the one that others refer to last, say).
//
// The temporary file is made new under a name chosen by chance, so that no
// file planted there is written and no name made first blocks the run; it
// is never written in place of the target. A target that is no regular
// file (a pipe, a terminal, the null device) has no place to take: its
// bytes go straight to it, and a whole write is a success. A symbolic link
// the system would follow stays a link: the file it reaches is replaced.
// A file of several hard links is replaced under the name given alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talven::companion {

struct WholeFile {
  std::string target;                            // the file replaced; a link's file, not the link
  std::string temporary;                         // where the bytes wait; empty: none
  platform::Handle handle = platform::noHandle;  // open for the bytes
  std::uint32_t otherNames = 0;                  // hard links that keep the earlier bytes
  platform::Failure failure;                     // the first failure; nothing is written after it
};

// Opens where the bytes for the file `name` go. Refused, with nothing
// made, where the user could not write the target (platform::replacementOf)
// or no temporary file can be made beside it.
platform::Failure openWholeFile(WholeFile& file, std::string_view name);

// Why the file `name` could not be written now, if it could not: what
// openWholeFile asks, answered by making a temporary file and removing it
// again, for a run that must refuse an output before it reads anything. A
// name whose folder is not there yet is left to the open.
struct WriteRefusal {
  platform::Failure failure;     // none: the file may be written
  bool noTemporaryFile = false;  // the target may be replaced; no file can be made beside it
};
WriteRefusal wholeFileMayBeWritten(std::string_view name);

// Writes the bytes, unless a failure came before; commitWholeFile gives it.
void writeWholeFile(WholeFile& file, std::string_view bytes);

// Closes the file once its bytes are all written, for a commit to come:
// a run of many files keeps no handle open for each. The failure, if
// any, is the file's own.
void closeWholeFile(WholeFile& file);

// Closes the file and puts it in the target's place. After a failure, or
// once an interrupt has come, the temporary file is removed instead and
// the failure given.
platform::Failure commitWholeFile(WholeFile& file);

// Closes the file and removes the temporary one; the target stays as it was.
void abandonWholeFile(WholeFile& file);

// Commits the files in the order given: every one is closed first, and
// when one of them has failed by then (or an interrupt has come), none
// takes its place; else each goes in place in turn until one cannot, the
// rest abandoned. Gives the index of the one that failed, or the number of
// files when every one is in place.
std::size_t commitWholeFiles(std::span<WholeFile> files, platform::Failure& failure);

}  // namespace talven::companion
