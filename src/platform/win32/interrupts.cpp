// Ctrl-C and Ctrl-Break on Windows. The system runs the handler on a thread
// of its own; the handler only records the event and gives the program a
// grace time to end itself between two records, with the status cmd shows
// for Ctrl-C. A program that takes no step in that time (a read of a pipe
// that never speaks) is ended by the handler with the same status, and so
// is one that gets a second Ctrl-C. A program that writes through
// temporary files takes a closed console window the same way, within the
// few seconds the system waits before it ends the process itself; the
// handler removes those files before it ends the process.
//
// Wine gives a program whose standard streams are pipes no console, so no
// console event reaches it. For the tests there, TALVEN_TEST_CTRL_C_AT_READ
// set to N delivers Ctrl-C as the system would, on a thread of its own,
// just before the program's Nth read; "N,MS" delivers it MS milliseconds
// after that read has begun.
#include "platform/win32/interrupts.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/failure.h"

namespace talven::platform {
namespace {

// STATUS_CONTROL_C_EXIT: what the system's own handler ends a program with.
constexpr unsigned long controlCExit = 0xC000013AU;
constexpr unsigned long graceMilliseconds = 5000;

// The system ends a process this long after its console window closed.
constexpr unsigned long closeGraceMilliseconds = 3000;

std::atomic<bool> recorded{false};  // Ctrl-C or Ctrl-Break has come
std::atomic<bool> noticed{false};   // the program has seen it and is ending itself
bool closeRecorded = false;         // a closed window is recorded too
bool writesStopAtInterrupt = false;

std::mutex heldLock;
std::vector<std::wstring> heldFiles;  // removed before the handler ends the process

[[noreturn]] void endByTheSystem() {
  {
    const std::lock_guard<std::mutex> lock(heldLock);
    for (const std::wstring& path : heldFiles) ::DeleteFileW(path.c_str());
  }
  ::TerminateProcess(::GetCurrentProcess(), controlCExit);
  for (;;) ::Sleep(INFINITE);
}

void waitWhileUnnoticed(unsigned long milliseconds) {
  for (unsigned long waited = 0; waited < milliseconds && !noticed.load(); waited += 10) {
    ::Sleep(10);
  }
}

BOOL WINAPI recordControlEvent(unsigned long event) {
  const bool closed = event == CTRL_CLOSE_EVENT && closeRecorded;
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !closed) return FALSE;
  if (recorded.exchange(true)) endByTheSystem();
  if (closed) {
    // The system will not wait long for the program's own end.
    ::Sleep(closeGraceMilliseconds);
    endByTheSystem();
  }
  waitWhileUnnoticed(graceMilliseconds);
  if (!noticed.load()) endByTheSystem();
  // The program's end ends this thread too.
  for (;;) ::Sleep(INFINITE);
}

struct TestControlC {
  long readsLeft = 0;       // reads until the one it comes at; 0: none is due
  unsigned long delay = 0;  // milliseconds into that read; 0: before it
};

TestControlC testControlC;

unsigned long WINAPI sendTestControlC(void*) {
  ::Sleep(testControlC.delay);
  recordControlEvent(CTRL_C_EVENT);
  return 0;
}

void readTestControlC() {
  std::array<wchar_t, 32> value{};
  const unsigned long length = ::GetEnvironmentVariableW(
      L"TALVEN_TEST_CTRL_C_AT_READ", value.data(), static_cast<unsigned long>(value.size()));
  if (length == 0 || length >= value.size()) return;
  const std::wstring text(value.data(), length);
  const size_t comma = text.find(L',');
  testControlC.readsLeft = std::wcstol(text.c_str(), nullptr, 10);
  if (comma != std::wstring::npos) {
    testControlC.delay = std::wcstoul(text.c_str() + comma + 1, nullptr, 10);
  }
}

}  // namespace

void recordInterrupts() {
  ::SetConsoleCtrlHandler(recordControlEvent, TRUE);
  readTestControlC();
}

void recordEndingSignals() {
  closeRecorded = true;
  writesStopAtInterrupt = true;
  recordInterrupts();
}

bool shortWriteEndsAtInterrupt() { return writesStopAtInterrupt && recorded.load(); }

void holdRemovedAtEnd(const std::wstring& path) {
  const std::lock_guard<std::mutex> lock(heldLock);
  heldFiles.push_back(path);
}

void releaseRemovedAtEnd(const std::wstring& path) {
  const std::lock_guard<std::mutex> lock(heldLock);
  for (auto held = heldFiles.begin(); held != heldFiles.end(); ++held) {
    if (*held != path) continue;
    heldFiles.erase(held);
    return;
  }
}

bool interruptRecorded() {
  if (!recorded.load()) return false;
  noticed.store(true);
  return true;
}

void endAsInterrupted() { std::_Exit(static_cast<int>(controlCExit)); }

bool endedByInterrupt(int exitStatus) {
  return static_cast<unsigned long>(exitStatus) == controlCExit;
}

Failure interruptedCall() { return failureFromWindowsError(ERROR_OPERATION_ABORTED); }

void waitForProcess(HANDLE process) {
  while (::WaitForSingleObject(process, 10) == WAIT_TIMEOUT) {
    if (recorded.load()) noticed.store(true);
  }
}

void beforeEachRead() {
  if (testControlC.readsLeft <= 0 || --testControlC.readsLeft > 0) return;
  const HANDLE thread = ::CreateThread(nullptr, 0, sendTestControlC, nullptr, 0, nullptr);
  if (thread != nullptr) ::CloseHandle(thread);
  // Delivered before the read: it is recorded when the read begins.
  while (testControlC.delay == 0 && !recorded.load()) ::Sleep(1);
}

}  // namespace talven::platform
