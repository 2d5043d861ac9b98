// Ctrl-C and Ctrl-Break as the reads of the platform layer meet them.
#pragma once

#include "platform/platform.h"

namespace talven::platform {

// The failure of a read that an interrupt ends.
Failure interruptedFailure();

// Called before every read: the test seam's Ctrl-C comes here when it is due.
void beforeEachRead();

}  // namespace talven::platform
