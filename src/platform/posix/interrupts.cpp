// Interrupts on POSIX: SIGINT, SIGTERM and SIGHUP only recorded, so that
// the program ends between two records and its files hold whole records;
// then the signal's own default action ends it, as if it had come at once.
// For the programs that write through temporary files, every other signal
// a user or the system sends to end a process is recorded the same way.
#include "platform/posix/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/platform.h"
#include "platform/posix/failure.h"

namespace talven::platform {
namespace {

constexpr std::array<int, 3> interruptSignals{SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 10> endingSignals{SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGALRM,
                                            SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

volatile std::sig_atomic_t recordedSignal = 0;
bool writesStopAtInterrupt = false;
// For the tests: every look at an interrupt, a relay thread's too, waits
// for the next signal, so that only the handler removes a file.
std::atomic<bool> holdAtInterrupt{false};

// Filled by the program's thread only; the handler, which may run on any
// thread, reads a name only once its slot says it is in use.
struct RemovedAtSignal {
  std::atomic<bool> inUse{false};
  std::array<char, 4096> name{};
};
std::array<RemovedAtSignal, 32> removedAtSignal;

void removeHeldFiles() {
  for (RemovedAtSignal& held : removedAtSignal) {
    if (held.inUse.load(std::memory_order_acquire)) ::unlink(held.name.data());
  }
}

// A second interrupt while the program is still on its way to the end
// (a read that no signal breaks off, a writer that waits on a full pipe)
// ends it at once, as the signal would have without the handler, with
// the temporary files still there removed first.
extern "C" void recordSignal(int number) {
  if (recordedSignal != 0) {
    const int savedError = errno;
    removeHeldFiles();
    ::signal(number, SIG_DFL);
    ::raise(number);
    errno = savedError;
    return;
  }
  recordedSignal = number;
}

void handle(std::span<const int> numbers) {
  struct sigaction action = {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : numbers) sigaddset(&action.sa_mask, number);
  // No SA_RESTART: a read that waits for a pipe or a terminal is broken
  // off by the signal, so the program does not wait on after it.
  action.sa_flags = 0;
  for (const int number : numbers) {
    struct sigaction previous = {};
    // A signal ignored from the start (nohup, a background job of a
    // script) stays ignored, as the caller asked.
    if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(number, &action, nullptr);
  }
  holdAtInterrupt = std::getenv("TALVEN_TEST_HOLD_AT_INTERRUPT") != nullptr;
}

void waitForTheNextSignal() {
  sigset_t none;
  sigemptyset(&none);
  for (;;) ::sigsuspend(&none);
}

}  // namespace

void recordInterrupts() { handle(interruptSignals); }

void recordEndingSignals() {
  writesStopAtInterrupt = true;
  handle(endingSignals);
}

bool interruptRecorded() {
  if (recordedSignal == 0) return false;
  if (holdAtInterrupt.load()) waitForTheNextSignal();
  return true;
}

bool shortWriteEndsAtInterrupt() { return writesStopAtInterrupt && recordedSignal != 0; }

void holdRemovedAtSignal(const char* name) {
  const std::size_t length = std::strlen(name);
  for (RemovedAtSignal& held : removedAtSignal) {
    if (held.inUse.load(std::memory_order_relaxed) || length >= held.name.size()) continue;
    std::memcpy(held.name.data(), name, length + 1);
    held.inUse.store(true, std::memory_order_release);
    return;
  }
}

void releaseRemovedAtSignal(const char* name) {
  for (RemovedAtSignal& held : removedAtSignal) {
    if (held.inUse.load(std::memory_order_relaxed) && std::strcmp(held.name.data(), name) == 0) {
      held.inUse.store(false, std::memory_order_release);
      return;
    }
  }
}

Failure interruptedCall() { return failureFromErrno(EINTR); }

void endAsInterrupted() {
  const int number = recordedSignal != 0 ? static_cast<int>(recordedSignal) : SIGINT;
  ::signal(number, SIG_DFL);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, number);
  ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(number);
  // Only if the default action of the signal did not end the process.
  std::_Exit(128 + number);
}

bool endedByInterrupt(int exitStatus) {
  for (const int number : interruptSignals) {
    if (exitStatus == 128 + number) return true;
  }
  return false;
}

}  // namespace talven::platform
