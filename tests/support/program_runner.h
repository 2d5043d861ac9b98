// Runs a program as a child process with pipes (never a terminal) for its
// standard streams, the way end-to-end tests meet the built talven binary.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_under_test.h"
#include "support/temp_dir.h"

namespace talven::testing {

struct RunOptions {
    std::vector<std::string> arguments;
    std::string standardInput;
    bool closeStandardInput = false;  // stdin is a closed descriptor, not even /dev/null
    std::string standardInputFile;    // non-empty: stdin comes from this file, not standardInput
    bool standardOutputClosedPipe = false;  // stdout is a pipe whose read end is already closed
    std::string workingDirectory;           // empty: the test's current directory
    std::string executable;                 // empty: the program under test
    std::vector<std::string>
        environment;                   // extra NAME=value, replacing inherited ones of that name
    std::string standardOutputFile;    // non-empty: stdout goes to this file instead of a pipe
    bool closeStandardOutput = false;  // stdout is a closed descriptor
    std::string standardErrorFile;     // non-empty: stderr goes to this file instead of a pipe
    bool closeStandardError = false;   // stderr is a closed descriptor
    // Non-empty: once stdout has shown this text, its pipe's read end is
    // closed, and only then is standardInput written.
    std::string closeStandardOutputOnceShown;
};

struct RunResult {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = -1;  // exit code, 128+signal if killed, -1 if it could not be started
};

// Fails the current test (and kills the child) if it runs longer than a minute.
RunResult runProgram(const RunOptions& options);

// A run of the program under test in a folder (empty: the test's own):
// `words` on its command line, `typed` on its standard input.
RunOptions optionsIn(std::string directory, std::vector<std::string> words, std::string typed);
RunOptions optionsIn(const TempDir& directory, std::vector<std::string> words, std::string typed);
RunResult runIn(const TempDir& directory, std::vector<std::string> words, std::string typed);

// Checks a whole run: both streams byte for byte (shown escaped when they
// differ) and the exit status.
void expectRun(const RunResult& run, std::string_view standardOutput,
               std::string_view standardError, int exitStatus);

// The program of that name in a folder of PATH, or empty.
std::string findOnPath(const std::string& program);

// Permission bits do not bind root, so a test of a refused file run as root
// runs the program as the user nobody instead (through setpriv), with the
// working directory opened to that user. False when that cannot be done.
bool runAsUnprivilegedUser(RunOptions& options);

namespace detail {

// Shared with TerminalSession so both start their children the same way.
// Everything exec needs is built up front because after fork() only
// async-signal-safe calls are allowed.
class ChildCommand {
public:
    ChildCommand(std::string executable, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnvironment, std::string workingDirectory);
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;

    // Called in the child; reports a failed chdir or exec through errorFd.
    [[noreturn]] void execInChild(int errorFd) const noexcept;
    // Called in the parent; blocks until the child has exec'ed or failed.
    // Returns an empty string on success, otherwise what went wrong.
    std::string awaitStart(int errorFd) const;
    std::string describe() const;

private:
    std::string executable_;
    std::string workingDirectory_;
    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// The command runProgram starts for these options: the program under test
// (or options.executable) with options.arguments, environment and folder.
ChildCommand childCommandFor(const RunOptions& options);

int decodeWaitStatus(int status);
int millisecondsUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace detail

}  // namespace talven::testing
