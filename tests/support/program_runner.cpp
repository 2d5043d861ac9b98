// Runs a child program over pipes, feeding stdin and draining stdout and stderr
// with one poll() loop so no amount of data in either direction can deadlock.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Builds everything a child needs while still in the parent (argument and environment arrays,
// pipes or files for the three streams, and a further pipe for start errors), then forks. The
// child installs its streams and execs; the parent drops its copies of the child's ends, learns
// from the error pipe whether exec worked, exchanges data until the pipes close or the deadline
// passes, and then reaps the child. That order matters, because end of file on a pipe arrives
// after the last copy of its write end is gone. Failures become GoogleTest failures, with exit
// status -1 when the child never started.
extern char** environ;

namespace talven::testing {

namespace {

constexpr auto runTimeout = std::chrono::seconds(60);
constexpr std::size_t chunkSize = 64 * 1024;

// Sole owner of one descriptor, with -1 for none. Declaring the moves removes copying, and a
// moved-from Fd holds -1, so a descriptor is closed once.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        // exchange empties `other` before reset runs, so even a self-move keeps its descriptor:
        // fd_ is already -1 when reset looks at it, and nothing is closed.
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes what is held before taking the new number, so never pass the number already held.
    // Without an argument it just closes, and on an empty Fd it does nothing.
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Pipe makePipe() {
    int fds[2];
    // Close-on-exec keeps stray ends out of the program. A child holding a copy of its own stdin's
    // write end would never see end of file there.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    return {Fd(fds[0]), Fd(fds[1])};
}

// The child's ends of its standard streams plus the parent's ends to talk to them.
struct Streams {
    // An empty Fd here means the child starts with that stream closed.
    Fd childIn, childOut, childErr;
    // Empty where the stream is a file or closed; exchange then has nothing to wait for on it.
    Fd parentIn, parentOut, parentErr;
};

Fd openOutputFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    return Fd(fd);
}

Fd openInputFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    return Fd(fd);
}

// For each stream a file name wins over the close flag, and the flag over the default pipe: with
// standardOutputFile and closeStandardOutput both set, stdout goes to the file. If a later step
// throws, the descriptors already opened are closed as `streams` unwinds.
Streams makeStreams(const RunOptions& options) {
    Streams streams;
    if (!options.standardInputFile.empty()) {
        streams.childIn = openInputFile(options.standardInputFile);
    } else if (!options.closeStandardInput) {
        Pipe in = makePipe();
        streams.childIn = std::move(in.read);
        streams.parentIn = std::move(in.write);
    }
    if (!options.standardOutputFile.empty()) {
        streams.childOut = openOutputFile(options.standardOutputFile);
    } else if (!options.closeStandardOutput) {
        Pipe out = makePipe();
        streams.childOut = std::move(out.write);
        // Closing the read end now is what makes the child's writes fail with EPIPE.
        if (!options.standardOutputClosedPipe) streams.parentOut = std::move(out.read);
    }
    if (!options.standardErrorFile.empty()) {
        streams.childErr = openOutputFile(options.standardErrorFile);
    } else if (!options.closeStandardError) {
        Pipe err = makePipe();
        streams.childErr = std::move(err.write);
        streams.parentErr = std::move(err.read);
    }
    return streams;
}

// Lifts fd above 2 first, so that installing one stream cannot clobber
// another when the test process itself was started with 0, 1 or 2 closed.
int aboveStandardStreams(int fd) noexcept { return fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// Runs between fork and exec, so it makes system calls and nothing else. The copies dup2 places on
// 0, 1 and 2 lack close-on-exec and survive into the program, while the originals and the lifted
// copies vanish at exec.
void installInChild(const Streams& streams) noexcept {
    const int in = aboveStandardStreams(streams.childIn.get());
    const int out = aboveStandardStreams(streams.childOut.get());
    const int err = aboveStandardStreams(streams.childErr.get());
    if (in >= 0) ::dup2(in, 0);
    else ::close(0);
    if (out >= 0) ::dup2(out, 1);
    else ::close(1);
    if (err >= 0) ::dup2(err, 2);
    else ::close(2);
}

// Writes to a child that stopped reading must fail with EPIPE instead of
// killing the whole test binary.
class SigpipeIgnored {
public:
    SigpipeIgnored() {
        // The disposition belongs to the whole process, so the old one is saved here and put back
        // by the destructor.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

private:
    struct sigaction previous_ {};
};

// After POLLOUT a pipe may have room for less than a full chunk. A blocking write would then stall
// the loop while the child waits for its output to be drained. The child's read end is a separate
// open file and stays blocking.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Appends what one read() delivers; closes fd at end of stream or on error.
void drainOnce(Fd& fd, std::string& sink) {
    std::array<char, chunkSize> buffer;
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n > 0) sink.append(buffer.data(), static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) fd.reset();
}

// Writes what the pipe takes now; closes fd when everything is written or
// the child closed its end (a child need not read all its input).
void feedOnce(Fd& fd, std::string_view& pending) {
    const std::size_t size = std::min(pending.size(), chunkSize);
    // With no input at all, size is 0, nothing is written and fd is closed below, which gives the
    // child an immediate end of file. With 100000 bytes the first write offers 65536, leaving
    // 34464 if the pipe takes them all.
    const ssize_t n = size == 0 ? 0 : ::write(fd.get(), pending.data(), size);
    if (n > 0) pending.remove_prefix(static_cast<std::size_t>(n));
    else if (size != 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (pending.empty() || n < 0) fd.reset();
}

// Returns false if the deadline passed before the child closed its output.
// With `closeOutputOnceShown`, standard input waits until stdout has shown
// that text and its read end has been closed.
bool exchange(Streams& streams, std::string_view input, std::string_view closeOutputOnceShown,
              RunResult& result, std::chrono::steady_clock::time_point deadline) {
    if (streams.parentIn) setNonBlocking(streams.parentIn.get());
    bool inputHeld = !closeOutputOnceShown.empty();
    while (streams.parentIn || streams.parentOut || streams.parentErr) {
        // The search covers all output so far, so a text split over two reads is still found. If
        // stdout is already gone, or was never a pipe, the text can't appear any more and the
        // input is released.
        if (inputHeld && (!streams.parentOut ||
                          result.standardOutput.find(closeOutputOnceShown) != std::string::npos)) {
            // Closed before any input is sent, so whatever the child writes to stdout in answer to
            // that input meets a closed pipe.
            streams.parentOut.reset();
            inputHeld = false;
        }
        // poll skips negative descriptors and sets their revents to 0. That keeps held input back,
        // and likewise drops streams that have been closed.
        const int inputFd = inputHeld ? -1 : streams.parentIn.get();
        std::array<pollfd, 3> polled{{{inputFd, POLLOUT, 0},
                                      {streams.parentOut.get(), POLLIN, 0},
                                      {streams.parentErr.get(), POLLIN, 0}}};
        const int ready = ::poll(polled.data(), polled.size(), detail::millisecondsUntil(deadline));
        if (ready == 0) return false;
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        // Any event counts, not just the one asked for: a hang-up or error may come alone, and the
        // read or write that follows is what notices it and closes the descriptor.
        if (polled[0].revents != 0) feedOnce(streams.parentIn, input);
        if (polled[1].revents != 0) drainOnce(streams.parentOut, result.standardOutput);
        if (polled[2].revents != 0) drainOnce(streams.parentErr, result.standardError);
    }
    return true;
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return detail::decodeWaitStatus(status);
}

}  // namespace

namespace detail {

ChildCommand::ChildCommand(std::string executable, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extraEnvironment,
                           std::string workingDirectory)
    : executable_(std::move(executable)), workingDirectory_(std::move(workingDirectory)) {
    arguments_.push_back(executable_);
    arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
    for (char** entry = environ; *entry != nullptr; ++entry) environment_.emplace_back(*entry);
    for (const std::string& extra : extraEnvironment) {
        // The '=' is part of the prefix, so HOME=/tmp replaces HOME=/root but leaves HOMEDIR=/x
        // alone. Entries must contain one: without it npos + 1 wraps to 0, and the empty prefix
        // matches the whole environment.
        const std::string prefix = extra.substr(0, extra.find('=') + 1);
        std::erase_if(environment_, [&](const std::string& e) { return e.starts_with(prefix); });
        environment_.push_back(extra);
    }
    // Pointers are taken once both vectors are complete, since growth would move the strings and
    // leave earlier pointers dangling. Copying the object would do the same, hence the deleted
    // copies.
    for (std::string& a : arguments_) argv_.push_back(a.data());
    for (std::string& e : environment_) envp_.push_back(e.data());
    argv_.push_back(nullptr);
    envp_.push_back(nullptr);
}

void ChildCommand::execInChild(int errorFd) const noexcept {
    // Ignored signals survive exec; the program must start with the defaults a
    // user's shell gives it, whatever this test process ignores.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    // Numbers 1 to 31 are the standard signals. SIGKILL and SIGSTOP refuse the change, and that
    // failure is ignored. The signal mask also survives exec, so it is emptied next.
    for (int number = 1; number < 32; ++number) ::sigaction(number, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Descriptors the test process opened without O_CLOEXEC must not leak in.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

    // Holds the failed step (1 for chdir, 2 for execve) and its errno, as awaitStart reads them.
    // errorFd can still carry it because the call above marks descriptors close-on-exec rather
    // than closing them.
    int report[2] = {0, 0};
    // The folder changes before exec, so a relative executable path is looked up from
    // workingDirectory, not from the test's own folder.
    if (!workingDirectory_.empty() && ::chdir(workingDirectory_.c_str()) != 0) {
        report[0] = 1;
    } else {
        ::execve(executable_.c_str(), argv_.data(), envp_.data());
        // Reached only on failure, as a successful execve does not return.
        report[0] = 2;
    }
    report[1] = errno;
    // Leaving through _exit afterwards skips the exit handlers and stdio buffers copied from the
    // test process, which would otherwise run or be flushed twice.
    [[maybe_unused]] const ssize_t ignored = ::write(errorFd, report, sizeof report);
    ::_exit(127);
}

// The caller must have closed its own write end first, or the read would not end after a
// successful exec.
std::string ChildCommand::awaitStart(int errorFd) const {
    int report[2] = {0, 0};
    ssize_t n;
    do n = ::read(errorFd, report, sizeof report);
    while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(sizeof report)) return {};  // closed by a successful exec
    const std::string what = report[0] == 1 ? "cannot change to directory " + workingDirectory_
                                            : "cannot execute " + executable_;
    return what + ": " + std::strerror(report[1]);
}

// Appended piece by piece, as quoted() is, for GCC 12's wrong -Wrestrict
// at -O3 on a literal prepended to a temporary string.
std::string ChildCommand::describe() const {
    std::string text;
    for (const std::string& argument : arguments_) {
        text += text.empty() ? "'" : " '";
        text += escapeBytes(argument);
        text += '\'';
    }
    return text;
}

// Arguments are ordered programPath, then options.arguments. An explicit executable brings no
// programPath. The result is built in place in the caller, as the class can't be copied.
ChildCommand childCommandFor(const RunOptions& options) {
    const ProgramCommand program =
        options.executable.empty() ? programUnderTest() : ProgramCommand{options.executable, {}};
    std::vector<std::string> arguments = program.programPath;
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    return ChildCommand(program.executable, arguments, options.environment,
                        options.workingDirectory);
}

int decodeWaitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's convention: a child killed by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Clamped at 0 because a negative timeout would make poll wait without limit.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace detail

RunOptions optionsIn(std::string directory, std::vector<std::string> words, std::string typed) {
    RunOptions options;
    options.arguments = std::move(words);
    options.standardInput = std::move(typed);
    options.workingDirectory = std::move(directory);
    return options;
}

RunOptions optionsIn(const TempDir& directory, std::vector<std::string> words, std::string typed) {
    return optionsIn(directory.path(), std::move(words), std::move(typed));
}

RunResult runIn(const TempDir& directory, std::vector<std::string> words, std::string typed) {
    return runProgram(optionsIn(directory, std::move(words), std::move(typed)));
}

void expectRun(const RunResult& run, std::string_view standardOutput,
               std::string_view standardError, int exitStatus) {
    // EXPECT rather than ASSERT, so one failing run shows its differences in both streams and the
    // status together.
    EXPECT_EQ(escapeBytes(run.standardOutput), escapeBytes(standardOutput));
    EXPECT_EQ(escapeBytes(run.standardError), escapeBytes(standardError));
    EXPECT_EQ(run.exitStatus, exitStatus);
}

RunResult runProgram(const RunOptions& options) {
    const detail::ChildCommand command = detail::childCommandFor(options);
    RunResult result;
    Streams streams;
    Pipe error;
    try {
        streams = makeStreams(options);
        error = makePipe();
    } catch (const std::system_error& e) {
        ADD_FAILURE() << "cannot set up " << command.describe() << ": " << e.what();
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + runTimeout;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Lifted before the streams are installed, since installInChild overwrites or closes 0, 1
        // and 2 and could take the error pipe with them.
        const int errorFd = aboveStandardStreams(error.write.get());
        installInChild(streams);
        command.execInChild(errorFd);
    }
    if (pid < 0) {
        ADD_FAILURE() << "cannot fork for " << command.describe() << ": " << std::strerror(errno);
        return result;
    }
    // While the parent held these copies, its reads would never reach end of file, and writing to
    // a child that had gone would not fail with EPIPE.
    streams.childIn.reset();
    streams.childOut.reset();
    streams.childErr.reset();
    error.write.reset();
    const std::string startError = command.awaitStart(error.read.get());

    const SigpipeIgnored sigpipeIgnored;
    const bool finished = exchange(streams, options.standardInput,
                                   options.closeStandardOutputOnceShown, result, deadline);
    // Killed before the wait below, which would otherwise block on a child that is still running.
    // The output gathered so far stays in the result.
    if (!finished) ::kill(pid, SIGKILL);
    result.exitStatus = waitForExit(pid);
    if (!finished) {
        ADD_FAILURE() << "timed out after " << runTimeout.count() << " s running "
                      << command.describe() << "\nstdout: " << escapeBytes(result.standardOutput)
                      << "\nstderr: " << escapeBytes(result.standardError);
    }
    if (!startError.empty()) {
        ADD_FAILURE() << startError;
        // Replaces the 127 of the failed start, so a program that itself exits with 127 can be
        // told apart.
        result.exitStatus = -1;
    }
    return result;
}

}  // namespace talven::testing

namespace talven::testing {

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry stands for the current directory: "/usr/bin::/bin" tries /usr/bin,
        // then ".", then /bin.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool runAsUnprivilegedUser(RunOptions& options) {
    if (::geteuid() != 0) return true;
    constexpr const char* setpriv = "/usr/bin/setpriv";
    if (::access(setpriv, X_OK) != 0) return false;
    // A folder private to root would keep the other user from entering it.
    if (!options.workingDirectory.empty() && ::chmod(options.workingDirectory.c_str(), 0755) != 0) {
        return false;
    }
    // Resolved before options.executable is overwritten. Afterwards childCommandFor finds an
    // executable set and does not add programPath a second time.
    const ProgramCommand program =
        options.executable.empty() ? programUnderTest() : ProgramCommand{options.executable, {}};
    // setpriv takes its own options first, then the program and its arguments. It execs the
    // program in the same process, so the exit status and a timeout's kill still concern the
    // program itself.
    std::vector<std::string> arguments{"--reuid=65534", "--regid=65534", "--clear-groups",
                                       program.executable};
    arguments.insert(arguments.end(), program.programPath.begin(), program.programPath.end());
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    options.executable = setpriv;
    options.arguments = std::move(arguments);
    return true;
}

}  // namespace talven::testing
