// The mapping of the system's failures onto the program's error numbers.
// This is the one place that decides which number a failed open, write or
// close is reported with; the platform layer only sorts them into kinds.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "transport/error_catalog.h"

namespace talven {

ErrorNumber errorForOpen(platform::Failure failure);
ErrorNumber errorForWrite(platform::Failure failure);

// ": " and the system's own words for errors that carry no number of their
// own (the catch-all numbers); empty for the others. The text lives in a
// static buffer until the next call.
std::string_view systemReasonDetail(ErrorNumber number, platform::Failure failure);

}  // namespace talven
