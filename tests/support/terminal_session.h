// Runs a program on a real pseudo-terminal so tests can check what it does
// when a person sits at a terminal: typed keys go in, every byte shown comes out.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace talven::testing {

// The terminal is 80x24 with output processing off (LF stays LF, so the
// transcript holds the program's exact bytes) and canonical input with echo on,
// as a real terminal has it.
class TerminalSession {
public:
    explicit TerminalSession(std::vector<std::string> arguments, std::string workingDirectory = {},
                             std::string executable = {});  // empty: the program under test
    ~TerminalSession();  // kills the program if it is still running
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Reads until marker appears after the end of the previous match and
    // returns the transcript from there through the end of this match. Fails
    // the test if the deadline passes or the program closes the terminal first.
    std::string readUntil(std::string_view marker, int timeoutMs = 10000);
    void type(std::string_view keys);
    // Reads to end of output and returns the exit status (128+signal if killed).
    int finish(int timeoutMs = 10000);
    const std::string& transcript() const { return transcript_; }

private:
    enum class ReadResult { Data, Again, End };

    void start(std::vector<std::string> arguments, std::string workingDirectory,
               std::string executable);
    ReadResult readChunk();
    bool waitFor(short events, std::chrono::steady_clock::time_point deadline);
    bool reapBy(std::chrono::steady_clock::time_point deadline);
    std::string failWith(const std::string& problem);
    void killAndReap();

    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;  // the slave side is closed: no more output will come
    int exitStatus_ = -1;
    bool reaped_ = false;
    std::string transcript_;
    std::size_t position_ = 0;
};

}  // namespace talven::testing
