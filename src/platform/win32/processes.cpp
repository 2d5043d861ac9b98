// The program's own file and the programs it runs, on Windows.
#include <windows.h>

#include <string>

#include "platform/command_line.h"
#include "platform/platform.h"
#include "platform/win32/failure.h"
#include "platform/win32/full_path.h"
#include "platform/win32/interrupts.h"
#include "platform/win32/wide_text.h"

namespace talven::platform {
namespace {

// The handles a child is given; each closed here once the child has them.
struct ChildHandles {
  HANDLE inputRead = nullptr;
  HANDLE inputWrite = nullptr;
  // CreateFileW reports failure with this value, while the pipe calls leave null; the destructor
  // skips both.
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE error = nullptr;

  ChildHandles() = default;
  // A copy would close the same handles a second time.
  ChildHandles(const ChildHandles&) = delete;
  ChildHandles& operator=(const ChildHandles&) = delete;
  ~ChildHandles() {
    for (const HANDLE handle : {inputRead, inputWrite, output, error}) {
      if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
  }

  // May fail halfway: whatever was opened by then stays in the fields, and the destructor closes
  // it.
  Failure prepare() {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Both pipe ends are created inheritable, then the write end is taken back. A child holding
    // its own write end would never see the end of its input.
    if (::CreatePipe(&inputRead, &inputWrite, &inherited, 0) == 0 ||
        ::SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0) == 0) {
      return lastWindowsFailure();
    }
    // The child's standard output is discarded.
    output = ::CreateFileW(L"\\\\.\\NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherited, OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) return lastWindowsFailure();
    // A closed standard error stays closed for the child too.
    const HANDLE ownError = ::GetStdHandle(STD_ERROR_HANDLE);
    // The child gets an inheritable duplicate, so the destructor closes that copy and never this
    // program's own standard error.
    if (ownError != nullptr && ownError != INVALID_HANDLE_VALUE &&
        ::DuplicateHandle(::GetCurrentProcess(), ownError, ::GetCurrentProcess(), &error, 0, TRUE,
                          DUPLICATE_SAME_ACCESS) == 0) {
      error = nullptr;
    }
    return {};
  }
};

// Program "C:\my tools\a.exe" with the word x starts as "C:\my tools\a.exe" in quotes, then a
// blank and the word as quotedWord gives it.
std::wstring commandLineFor(const std::string& program, const std::vector<std::string>& words) {
  // The program's name goes in quotes, which end it whatever its blanks.
  std::string line = "\"" + program + "\"";
  for (const std::string& word : words) line += " " + talven::quotedWord(word);
  return wideFromUtf8(line);
}

// CreateProcessW starts no program whose path reaches MAX_PATH, whatever
// the manifest allows; where the disk keeps short (8.3) names, the short
// form of the path reaches the same file in fewer characters. Elsewhere
// the path is given as it is, and the start fails.
std::wstring startablePath(const std::string& program) {
  const std::wstring wide = wideFromUtf8(program);
  if (wide.size() < MAX_PATH) return wide;
  const std::wstring full = extendedFullPath(wide);
  std::wstring shortened(full.size() + 1, L'\0');
  const unsigned long length = ::GetShortPathNameW(full.c_str(), shortened.data(),
                                                   static_cast<unsigned long>(shortened.size()));
  if (length == 0 || length >= shortened.size()) return wide;
  shortened.resize(length);
  // The short path goes without the "\\?\" that made it whole, which a
  // start does not take.
  constexpr std::wstring_view share = L"\\\\?\\UNC\\";
  constexpr std::wstring_view local = L"\\\\?\\";
  if (shortened.starts_with(share)) return L"\\\\" + shortened.substr(share.size());
  if (shortened.starts_with(local)) return shortened.substr(local.size());
  return shortened;
}

}  // namespace

std::string ownProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const unsigned long length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<unsigned long>(path.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the length equals the buffer's size, so only a smaller
    // length is a whole path. The buffer grows from 260 to 520 and so on.
    if (length < path.size()) {
      path.resize(length);
      return utf8FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string programFileName(std::string_view program) { return std::string(program) + ".exe"; }

Failure runProgram(const std::string& program, const std::vector<std::string>& words,
                   std::string_view input, int& exitStatus) {
  ChildHandles handles;
  const Failure prepared = handles.prepare();
  if (prepared.failed()) return prepared;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handles.inputRead;
  startup.hStdOutput = handles.output;
  startup.hStdError = handles.error;
  std::wstring commandLine = commandLineFor(program, words);
  const std::wstring application = startablePath(program);
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
    return lastWindowsFailure();
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(handles.inputRead);
  handles.inputRead = nullptr;
  // A child that ends without reading its input breaks the pipe; its
  // status says how it ended.
  unsigned long written = 0;
  ::WriteFile(handles.inputWrite, input.data(), static_cast<unsigned long>(input.size()), &written,
              nullptr);
  ::CloseHandle(handles.inputWrite);
  handles.inputWrite = nullptr;
  waitForProcess(process.hProcess);
  unsigned long status = 0;
  const Failure failure =
      ::GetExitCodeProcess(process.hProcess, &status) != 0 ? Failure{} : lastWindowsFailure();
  ::CloseHandle(process.hProcess);
  exitStatus = static_cast<int>(status);
  return failure;
}

}  // namespace talven::platform
