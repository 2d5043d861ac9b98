// Drives a program through the master side of a pseudo-terminal and keeps a
// transcript of every byte the program made the terminal show.
#include "support/terminal_session.h"

#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace talven::testing {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto typeTimeout = std::chrono::seconds(10);

// Applied to the slave before the child exists, so no byte the program writes
// or the terminal echoes can be processed under the default modes.
bool configureModes(int slave) {
    termios modes{};
    if (::tcgetattr(slave, &modes) != 0) return false;
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag |= ICANON | ECHO;
    // A UTF-8 terminal emulator sets IUTF8 so erasing removes whole characters.
    modes.c_iflag |= ICRNL | IUTF8;
    return ::tcsetattr(slave, TCSANOW, &modes) == 0;
}

Clock::time_point deadlineAfter(int timeoutMs) {
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, wrongly) when
// a literal is prepended to a temporary string.
std::string quoted(std::string_view bytes) {
    std::string text = "\"";
    text += escapeBytes(bytes);
    text += '"';
    return text;
}

}  // namespace

TerminalSession::TerminalSession(std::vector<std::string> arguments, std::string workingDirectory,
                                 std::string executable) {
    start(std::move(arguments), std::move(workingDirectory), std::move(executable));
}

TerminalSession::~TerminalSession() {
    killAndReap();
    if (master_ >= 0) ::close(master_);
}

void TerminalSession::start(std::vector<std::string> arguments, std::string workingDirectory,
                            std::string executable) {
    if (executable.empty() && programIsWindows()) {
        ADD_FAILURE() << "a pseudo-terminal is no Windows console, and Wine fills it with its own "
                         "escape sequences: open the test with TALVEN_SKIP_UNLESS_POSIX";
    }
    const ProgramCommand program =
        executable.empty() ? programUnderTest() : ProgramCommand{std::move(executable), {}};
    arguments.insert(arguments.begin(), program.programPath.begin(), program.programPath.end());
    const detail::ChildCommand command(program.executable, arguments, {},
                                       std::move(workingDirectory));
    ended_ = reaped_ = true;  // until the child is running
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int slave = -1;
    int error[2];
    if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "cannot open a pseudo-terminal: " << std::strerror(errno);
        return;
    }
    const bool configured = configureModes(slave);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    if (!configured || ::pipe2(error, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot set up the pseudo-terminal: " << std::strerror(errno);
        ::close(slave);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // Lifted above 2 so login_tty's dup2 onto 0-2 cannot clobber them.
        const int errorFd = ::fcntl(error[1], F_DUPFD_CLOEXEC, 3);
        if (::login_tty(::fcntl(slave, F_DUPFD_CLOEXEC, 3)) != 0) ::_exit(127);
        command.execInChild(errorFd);
    }
    ::close(slave);
    ::close(error[1]);
    const std::string problem = pid_ < 0 ? std::string("cannot fork: ") + std::strerror(errno)
                                         : command.awaitStart(error[0]);
    ::close(error[0]);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ended_ = reaped_ = false;
    if (!problem.empty()) {
        ADD_FAILURE() << problem;
        killAndReap();
        ended_ = reaped_ = true;
        exitStatus_ = -1;
    }
}

std::string TerminalSession::readUntil(std::string_view marker, int timeoutMs) {
    const auto deadline = deadlineAfter(timeoutMs);
    std::size_t found;
    while ((found = transcript_.find(marker, position_)) == std::string::npos) {
        if (ended_)
            return failWith("the program closed the terminal before printing " + quoted(marker));
        if (!waitFor(POLLIN, deadline)) {
            return failWith("timed out after " + std::to_string(timeoutMs) + " ms waiting for " +
                            quoted(marker));
        }
        readChunk();
    }
    const std::size_t end = found + marker.size();
    std::string consumed = transcript_.substr(position_, end - position_);
    position_ = end;
    return consumed;
}

void TerminalSession::type(std::string_view keys) {
    const auto deadline = Clock::now() + typeTimeout;
    while (!keys.empty()) {
        if (ended_) {
            failWith("cannot type " + quoted(keys) + ": the program closed the terminal");
            return;
        }
        if (!waitFor(POLLOUT | POLLIN, deadline)) {
            failWith("timed out typing " + quoted(keys));
            return;
        }
        // Reading while typing keeps a program that writes a lot from stalling
        // on a full terminal, which would stop it from taking our input.
        readChunk();
        const ssize_t n = ::write(master_, keys.data(), keys.size());
        if (n > 0) keys.remove_prefix(static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR) ended_ = true;
    }
}

int TerminalSession::finish(int timeoutMs) {
    const auto deadline = deadlineAfter(timeoutMs);
    while (!ended_) {
        if (!waitFor(POLLIN, deadline)) {
            failWith("timed out after " + std::to_string(timeoutMs) +
                     " ms waiting for the program to end");
            killAndReap();
            return exitStatus_;
        }
        readChunk();
    }
    if (!reapBy(deadline)) {
        failWith("the program closed the terminal but did not exit within " +
                 std::to_string(timeoutMs) + " ms");
        killAndReap();
    }
    return exitStatus_;
}

TerminalSession::ReadResult TerminalSession::readChunk() {
    std::array<char, 4096> buffer;
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n > 0) {
        transcript_.append(buffer.data(), static_cast<std::size_t>(n));
        return ReadResult::Data;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadResult::Again;
    // Linux reports EIO rather than end of file once the slave side is closed.
    ended_ = true;
    return ReadResult::End;
}

bool TerminalSession::waitFor(short events, Clock::time_point deadline) {
    pollfd polled{master_, events, 0};
    int ready;
    do ready = ::poll(&polled, 1, detail::millisecondsUntil(deadline));
    while (ready < 0 && errno == EINTR);
    return ready != 0;  // errors count as ready so that the next read reports them
}

bool TerminalSession::reapBy(Clock::time_point deadline) {
    while (!reaped_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR)) {
            exitStatus_ = done == pid_ ? detail::decodeWaitStatus(status) : -1;
            reaped_ = true;
        } else if (Clock::now() >= deadline) {
            return false;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return true;
}

std::string TerminalSession::failWith(const std::string& problem) {
    ADD_FAILURE() << problem << "\ntranscript: " << escapeBytes(transcript_);
    std::string rest = transcript_.substr(position_);
    position_ = transcript_.size();
    return rest;
}

void TerminalSession::killAndReap() {
    if (reaped_ || pid_ <= 0) return;
    // The child leads its own session, so this also ends anything it started.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exitStatus_ = detail::decodeWaitStatus(status);
    reaped_ = true;
}

}  // namespace talven::testing
