// The test programs' main() on Windows. Standard output is put in binary
// mode first: in the C runtime's text mode every LF of GoogleTest's test
// listing would reach CTest's test discovery as CR LF.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
