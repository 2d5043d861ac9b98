// Interrupts on POSIX: SIGINT, SIGTERM and SIGHUP only recorded, so that
// the program ends between two records and its files hold whole records;
// then the signal's own default action ends it, as if it had come at once.
#include <signal.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/failure.h"

namespace talven::platform {
namespace {

constexpr std::array<int, 3> interruptSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t recordedSignal = 0;

// A second interrupt while the program is still on its way to the end
// (a read that no signal breaks off, a writer that waits on a full pipe)
// ends it at once, as the signal would have without the handler.
extern "C" void recordSignal(int number) {
  if (recordedSignal != 0) {
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  recordedSignal = number;
}

}  // namespace

void recordInterrupts() {
  struct sigaction action = {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : interruptSignals) sigaddset(&action.sa_mask, number);
  // No SA_RESTART: a read that waits for a pipe or a terminal is broken
  // off by the signal, so the program does not wait on after it.
  action.sa_flags = 0;
  for (const int number : interruptSignals) {
    struct sigaction previous = {};
    // A signal ignored from the start (nohup, a background job of a
    // script) stays ignored, as the caller asked.
    if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(number, &action, nullptr);
  }
}

bool interruptRecorded() { return recordedSignal != 0; }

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
