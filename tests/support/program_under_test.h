// Which program the end-to-end tests run. By default it is the talven built
// with the tests. TALVEN_TEST_PROGRAM names another build of it, such as the
// Windows talven.exe, and TALVEN_TEST_LAUNCHER the program that starts it,
// such as wine, so the same tests check that build's bytes. Cases whose
// meaning exists only on POSIX systems skip themselves for a Windows program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace talven::testing {

struct ProgramCommand {
    std::string executable;  // what is started: the launcher, or the program itself
    std::vector<std::string>
        programPath;  // the program's path when a launcher starts it, else empty
};

ProgramCommand programUnderTest();

// Another program of the same build, started the same way: `relative` is
// its path from the program's folder without the system's ending
// ("convert-all", "check/talven-check"), ".exe" added for a Windows build.
ProgramCommand companionUnderTest(std::string_view relative);

// The command that starts `command` with `arguments`, for RunOptions.
void startCommand(const ProgramCommand& command, std::vector<std::string> arguments,
                  std::string& executable, std::vector<std::string>& words);

// The program under test is a Windows program (its name ends in .exe).
bool programIsWindows();

// For one case of a table: true, and the case and the reason shown in the
// test's output, when the program is a Windows program and the case has
// no meaning there.
bool skipPosixOnlyCase(std::string_view what, std::string_view reason);

}  // namespace talven::testing

// Skips the whole test, with its reason, when the program is a Windows program.
#define TALVEN_SKIP_UNLESS_POSIX(reason) \
    if (::talven::testing::programIsWindows()) GTEST_SKIP() << "POSIX only: " << (reason)
