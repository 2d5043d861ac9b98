// The kinds of failure the Windows error codes fall into.
#pragma once

#include "platform/platform.h"

namespace talven::platform {

Failure failureFromWindowsError(unsigned long error);

// The failure GetLastError reports for the call that just failed.
Failure lastWindowsFailure();

}  // namespace talven::platform
