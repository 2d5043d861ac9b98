// A child process with its output in files and its input on a pipe that
// stays open, run while the test acts on it.
#include "support/background_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "support/file_bytes.h"

namespace talven::testing {
namespace {

using Clock = std::chrono::steady_clock;
// Starts a program in its own process group, feeds it through a pipe and sends its output to files
// that a test can read again while it runs. A test constructs the run, acts on it, then calls
// finish(), which collects the exit status; otherwise the destructor kills the group. Waits for
// output, the program's end, a FIFO's reader or a file's size poll against a deadline, so that a
// stuck program fails the test. Problems are recorded with ADD_FAILURE, which lets the caller
// carry on.
constexpr auto runTimeout = std::chrono::seconds(60);
constexpr auto watchTimeout = std::chrono::seconds(10);
constexpr auto pollInterval = std::chrono::milliseconds(2);

int openOutput(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// A write may take only part of the bytes, so the rest is offered again; an interrupted write is
// simply repeated.
void writeAllOf(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ADD_FAILURE() << "cannot write to the program: " << std::strerror(errno);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

BackgroundRun::BackgroundRun(const RunOptions& options) {
    const detail::ChildCommand command = detail::childCommandFor(options);
    int input[2];
    int error[2];
    // Close-on-exec keeps the parent's writing end out of the program. If the program inherited
    // it, closeInput() would never give it an end of input.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make pipes: " << std::strerror(errno);
        return;
    }
    const int out = openOutput(streams_.file("stdout"));
    const int err = openOutput(streams_.file("stderr"));
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        ::dup2(input[0], 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        command.execInChild(error[1]);
    }
    ::close(input[0]);
    ::close(out);
    ::close(err);
    ::close(error[1]);
    // Stored before the fork's result is looked at, so the destructor closes it even when no child
    // exists.
    input_ = input[1];
    if (pid_ < 0) {
        ADD_FAILURE() << "cannot fork: " << std::strerror(errno);
    } else {
        // Set on both sides, so that a signal to the group right away finds it.
        ::setpgid(pid_, pid_);
        const std::string startError = command.awaitStart(error[0]);
        if (!startError.empty()) ADD_FAILURE() << startError;
    }
    ::close(error[0]);
    // A program that ended before it read its input must fail the test,
    // not kill the test process with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // Input larger than the pipe's buffer blocks here until the program reads.
    writeAllOf(input_, options.standardInput);
}

BackgroundRun::~BackgroundRun() {
    closeInput();
    // Once finish() has reaped the child, its number may belong to another process, so it must not
    // be signalled.
    if (pid_ > 0 && !reaped_) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void BackgroundRun::closeInput() {
    if (input_ >= 0) ::close(input_);
    // The reset makes a second call harmless; finish() and the destructor both close the input.
    input_ = -1;
}

void BackgroundRun::signal(int number) const {
    if (pid_ > 0) ::kill(pid_, number);
}

void BackgroundRun::signalGroup(int number) const {
    if (pid_ > 0) ::kill(-pid_, number);
}

std::string BackgroundRun::standardOutputSoFar() const { return readFile(streams_.file("stdout")); }

bool BackgroundRun::waitForStandardError(std::string_view text) const {
    const auto deadline = Clock::now() + watchTimeout;
    // The whole file is read again on each round, so text that arrives in several writes is still
    // found.
    while (readFile(streams_.file("stderr")).find(text) == std::string::npos) {
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << "the program never wrote " << text << " to standard error";
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

// The input stays open while this waits. A program that reads to the end of its input needs
// closeInput() first, or it runs into the timeout.
BackgroundEnd BackgroundRun::finish() {
    BackgroundEnd end;
    if (pid_ <= 0) return end;
    const auto deadline = Clock::now() + runTimeout;
    int status = 0;
    pid_t done;
    // With WNOHANG, 0 means still running and the child's number means it has ended and status is
    // filled.
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(pollInterval);
    }
    if (done != pid_) {
        ADD_FAILURE() << "the program did not end within " << runTimeout.count() << " s";
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    reaped_ = true;
    closeInput();
    end.waitStatus = status;
    end.standardOutput = readFile(streams_.file("stdout"));
    end.standardError = readFile(streams_.file("stderr"));
    return end;
}

FifoWriter::FifoWriter(const std::string& path) : path_(path) {
    struct stat status;
    // An existing path is used as it is.
    if (::stat(path.c_str(), &status) != 0 && ::mkfifo(path.c_str(), 0644) != 0) {
        ADD_FAILURE() << "cannot make the FIFO " << path << ": " << std::strerror(errno);
    }
}

FifoWriter::~FifoWriter() { close(); }

// Non-blocking mode serves only the open. It is cleared afterwards so that a write to a full FIFO
// waits instead of failing.
bool FifoWriter::open() {
    // Without a reader a non-blocking open for writing fails with ENXIO.
    const auto deadline = Clock::now() + watchTimeout;
    while ((fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
           Clock::now() < deadline) {
        std::this_thread::sleep_for(pollInterval);
    }
    if (fd_ < 0) {
        ADD_FAILURE() << "the program did not open the FIFO " << path_ << ": "
                      << std::strerror(errno);
        return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
}

// Needs a successful open(). That a vanished reader gives an error and not SIGPIPE rests on the
// BackgroundRun constructor, which ignores that signal for the whole process.
void FifoWriter::write(std::string_view bytes) { writeAllOf(fd_, bytes); }

void FifoWriter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool waitForFileSize(const std::string& path, long bytes) {
    const auto deadline = Clock::now() + watchTimeout;
    struct stat status;
    // A file that does not exist yet counts as too short, so the wait may begin before the program
    // creates it.
    while (::stat(path.c_str(), &status) != 0 || status.st_size < bytes) {
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << path << " did not reach " << bytes << " bytes";
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

}  // namespace talven::testing
