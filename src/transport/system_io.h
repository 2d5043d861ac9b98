// Thin wrappers over the system's read and write calls, and the mapping of
// the system's reasons onto the program's error numbers.
#pragma once

#include <string_view>

#include "transport/error_catalog.h"

namespace talven {

// Writes every byte, retrying short writes and interruptions. Gives 0, or
// the errno of the failure (ENOSPC for a write that stored nothing).
int writeAll(int fd, const char* bytes, long count);

// One read, retried on interruption. Gives the byte count, 0 at the end, or
// -errno.
long readSome(int fd, char* buffer, long capacity);

ErrorNumber errorForOpen(int systemError);
ErrorNumber errorForWrite(int systemError);

// ": " and the system's own words for errors that carry no number of their
// own (the catch-all numbers); empty for the others. The text lives in a
// static buffer until the next call.
std::string_view systemReasonDetail(ErrorNumber number, int systemError);

}  // namespace talven
