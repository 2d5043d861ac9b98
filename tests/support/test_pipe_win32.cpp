// The test pipe on Windows: an anonymous pipe with a large buffer, drained
// while PeekNamedPipe finds bytes.
#include "support/test_pipe.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>

namespace talven::testing {

// Both handles pass to the caller to close, and draining leaves the reading end open.
TestPipe makeTestPipe() {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // Null security attributes keep child processes from inheriting either handle.
    if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 20)) {
        ADD_FAILURE() << "cannot make a pipe: error " << ::GetLastError();
        return {};
    }
    return {reinterpret_cast<platform::Handle>(readEnd),
            reinterpret_cast<platform::Handle>(writeEnd)};
}

std::string drainTestPipe(platform::Handle readEnd) {
    const HANDLE pipe = reinterpret_cast<HANDLE>(readEnd);
    std::string bytes;
    std::array<char, 4096> block;
    for (;;) {
        DWORD waiting = 0;
        // ReadFile would block on an empty pipe whose writer is open, so the count is checked
        // first; a failed peek also ends the drain.
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0)
            return bytes;
        DWORD count = 0;
        // With 5000 bytes waiting, the passes read 4096 and then 904.
        const DWORD wanted = waiting < block.size() ? waiting : static_cast<DWORD>(block.size());
        if (!::ReadFile(pipe, block.data(), wanted, &count, nullptr) || count == 0) return bytes;
        bytes.append(block.data(), count);
    }
}

}  // namespace talven::testing
