// A file written whole or not at all. The bytes go to a new temporary file
// beside the target, which takes the target's place in one step once every
// byte is written; a failure, or an interrupt, removes the temporary file
// and leaves the earlier file as it was. Several files are written together
// by opening them all, writing each, then committing them in the order the
// program chooses (the one that others refer to last, say).
//
// A target that is no regular file (a pipe, a terminal, the null device)
// has no place to take: its bytes go straight to it, and a whole write is
// a success. A symbolic link stays a link: the file it reaches is replaced.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talven {

struct WholeFile {
  std::string target;                            // the file replaced; a link's file, not the link
  std::string temporary;                         // where the bytes wait; empty: none
  platform::Handle handle = platform::noHandle;  // open for the bytes
  bool inPlace = false;                          // written over the target itself, then cut off
  platform::Failure failure;                     // the first failure; nothing is written after it
};

// Opens where the bytes for the file `name` go.
platform::Failure openWholeFile(WholeFile& file, std::string_view name);

// Writes the bytes, unless a failure came before; commitWholeFile gives it.
void writeWholeFile(WholeFile& file, std::string_view bytes);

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

}  // namespace talven
