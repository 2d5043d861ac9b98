// The test pipe on POSIX systems: pipe(2), drained while poll(2) finds bytes.
#include "support/test_pipe.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace talven::testing {

// Neither function closes an end, so the caller owns both descriptors.
TestPipe makeTestPipe() {
    int ends[2];
    // Without O_CLOEXEC a program started by a test would inherit the writing end and delay end of
    // file.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
        return {};
    }
    return {ends[0], ends[1]};
}

std::string drainTestPipe(platform::Handle readEnd) {
    std::string bytes;
    std::array<char, 4096> block;
    for (;;) {
        pollfd ready{static_cast<int>(readEnd), POLLIN, 0};
        // The zero timeout keeps an empty pipe from blocking; after a hang-up, read returns 0 and
        // ends the loop.
        if (::poll(&ready, 1, 0) <= 0 || (ready.revents & (POLLIN | POLLHUP)) == 0) return bytes;
        const ssize_t count = ::read(static_cast<int>(readEnd), block.data(), block.size());
        if (count <= 0) return bytes;
        bytes.append(block.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace talven::testing
