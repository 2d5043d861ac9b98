// The start of a run.
#pragma once

#include "platform/platform.h"

namespace talven {

// Prepares a run: the console on these streams, the command-line words,
// an empty unit table.
void startRun(int wordCount, const char* const* words, platform::Handle keyboard,
              platform::Handle screen, bool sharedConsole);

}  // namespace talven
