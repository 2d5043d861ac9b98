// The system's failures as the program reports them. This is the one place
// that decides which number a failed read, write, open or close is
// reported with, and the one stop for such a failure; the platform layer
// only sorts failures into kinds.
#pragma once

#include <string_view>

#include "core/error_catalog.h"
#include "platform/platform.h"
#include "transport/error_stop.h"

namespace talven {

// The number a failure of `operation` is reported with.
ErrorNumber errorForFailure(Operation operation, platform::Failure failure);

// Stops the run on a failure of the system: the failure's number, the
// operation, the unit's name (or the name being connected) and, for the
// catch-all numbers that say nothing of their own, ": " and the system's
// words. A call an interrupt broke off ends the run as the interrupt does.
[[noreturn]] void stopOnSystemFailure(Operation operation, std::string_view name,
                                      platform::Failure failure);

}  // namespace talven
