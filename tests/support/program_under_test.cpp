// Reads the program-under-test setting from the environment once per call;
// the tests run the program a few hundred times at most, so there is no cache.
#include "support/program_under_test.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace talven::testing {

namespace {

// Works out how to start the program from two environment variables and a built-in path.
// programPath picks the path, programUnderTest puts a launcher before it when one is named, and
// companionUnderTest swaps in a neighbour's path behind the same launcher. An unset variable and
// an empty one count alike.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool endsWithExe(std::string_view path) {
    constexpr std::string_view suffix = ".exe";
    // Keeps the iterator arithmetic below from stepping before the start of a short path.
    if (path.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), path.end() - suffix.size(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string programPath() {
    const std::string named = environmentValue("TALVEN_TEST_PROGRAM");
    return named.empty() ? std::string(TALVEN_BINARY) : named;
}

}  // namespace

ProgramCommand programUnderTest() {
    const std::string launcher = environmentValue("TALVEN_TEST_LAUNCHER");
    if (launcher.empty()) return {programPath(), {}};
    return {launcher, {programPath()}};
}

ProgramCommand companionUnderTest(std::string_view relative) {
    const std::string program = programPath();
    const size_t folderEnd = program.find_last_of("/\\");
    // The separator is kept: "build/talven" and "convert-all" give "build/convert-all". A path
    // without one leaves the relative name alone.
    std::string path =
        folderEnd == std::string::npos ? std::string() : program.substr(0, folderEnd + 1);
    path += relative;
    if (programIsWindows()) path += ".exe";
    ProgramCommand command = programUnderTest();
    // An empty programPath means there is no launcher, so the path is the executable itself;
    // otherwise the launcher stays and its argument is replaced.
    if (command.programPath.empty()) {
        command.executable = path;
    } else {
        command.programPath = {path};
    }
    return command;
}

void startCommand(const ProgramCommand& command, std::vector<std::string> arguments,
                  std::string& executable, std::vector<std::string>& words) {
    executable = command.executable;
    words = command.programPath;
    words.insert(words.end(), arguments.begin(), arguments.end());
}

bool programIsWindows() { return endsWithExe(programPath()); }

bool skipPosixOnlyCase(std::string_view what, std::string_view reason) {
    if (!programIsWindows()) return false;
    std::cout << "left out: case \"" << what << "\": POSIX only: " << reason << std::endl;
    ::testing::Test::RecordProperty("skipped_case", std::string(what) + ": " + std::string(reason));
    return true;
}

}  // namespace talven::testing
