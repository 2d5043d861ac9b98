// The kinds of failure the POSIX calls' errno values fall into.
#pragma once

#include "platform/platform.h"

namespace talven::platform {

Failure failureFromErrno(int error);

}  // namespace talven::platform
