// Runs a program in the background, so that a test can act on it while it
// runs (feed a FIFO it reads, watch a file it writes, send it a signal) and
// then see how it ended: by its exit status or by a signal. POSIX only.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven::testing {

struct BackgroundEnd {
    int waitStatus = -1;         // as waitpid gives it: WIFSIGNALED and WTERMSIG tell a signal
    std::string standardOutput;  // everything the program wrote there
    std::string standardError;
};

// Started as runProgram starts it (options.arguments, executable,
// environment, workingDirectory; its signals at their defaults) in a
// process group of its own, whose leader it is. Standard input is a pipe
// that holds options.standardInput and stays open until closeInput();
// standard output and standard error go to files.
class BackgroundRun {
public:
    explicit BackgroundRun(const RunOptions& options);
    ~BackgroundRun();  // kills the process group if it still runs
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    pid_t pid() const { return pid_; }
    void closeInput();
    // To the program alone, or to its whole process group as a terminal's
    // Ctrl-C goes to the job in the foreground.
    void signal(int number) const;
    void signalGroup(int number) const;
    // What it has written to standard output so far.
    std::string standardOutputSoFar() const;
    // Waits until it has written `text` to standard error; false (and the
    // test failed) after ten seconds.
    bool waitForStandardError(std::string_view text) const;
    // Waits for the end; fails the test and kills it after a minute.
    BackgroundEnd finish();

private:
    TempDir streams_;
    pid_t pid_ = -1;
    int input_ = -1;
    bool reaped_ = false;
};

// Holds the writing end of a FIFO that a program opens for reading: the
// open waits (up to ten seconds, failing the test) until the program has
// opened it, and the program reads what is written until this closes.
class FifoWriter {
public:
    explicit FifoWriter(const std::string& path);  // makes the FIFO if it does not exist
    ~FifoWriter();
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    // Call once the program is started; false (and the test failed) if it
    // never opened the FIFO.
    bool open();
    void write(std::string_view bytes);
    void close();

private:
    std::string path_;
    int fd_ = -1;
};

// Waits until the file holds at least `bytes` bytes; false (and the test
// failed) after ten seconds.
bool waitForFileSize(const std::string& path, long bytes);

}  // namespace talven::testing
