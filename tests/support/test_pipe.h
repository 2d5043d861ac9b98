// A pipe inside the test process, to hand the program's code a screen (or a
// keyboard) that is a pipe and neither a terminal nor a file, the way it
// meets one in a shell pipeline. A POSIX pipe or a Win32 anonymous pipe;
// CMake picks the side.
#pragma once

#include <string>

#include "platform/platform.h"

namespace talven::testing {

struct TestPipe {
    platform::Handle read = platform::noHandle;   // the reading end
    platform::Handle write = platform::noHandle;  // the writing end
};

// Holds at least 64 KiB before a write must wait for a reader. A failure
// fails the test and gives two noHandle ends.
TestPipe makeTestPipe();

// Everything the pipe holds now, without waiting for more.
std::string drainTestPipe(platform::Handle readEnd);

}  // namespace talven::testing
