// Sorting Windows error codes into the program's kinds of failure, and the
// system's words for them in the form the POSIX build prints.
#include "platform/win32/failure.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/win32/wide_text.h"

namespace talven::platform {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack: the user's
// share of the disk is used up, which is a full disk to the user.
constexpr unsigned long diskQuotaExceeded = 1295;

FailureKind kindOf(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return FailureKind::notFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return FailureKind::accessDenied;
    case ERROR_TOO_MANY_OPEN_FILES: return FailureKind::tooManyOpenFiles;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return FailureKind::invalidName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case diskQuotaExceeded: return FailureKind::diskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return FailureKind::noMemory;
    case ERROR_OPERATION_ABORTED: return FailureKind::interrupted;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FailureKind::alreadyExists;
    default: return FailureKind::other;
  }
}

// The reader of a pipe has gone: Windows says ERROR_NO_DATA, Wine passes
// on the POSIX EPIPE as a pipe no longer connected.
bool isClosedPipe(unsigned long error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

// The system's message as one line: no line end, no closing period, as the
// POSIX words come.
std::string_view asOneLine(std::string_view message) {
  const size_t lineEnd = message.find_first_of("\r\n");
  if (lineEnd != std::string_view::npos) message = message.substr(0, lineEnd);
  while (!message.empty() && (message.back() == ' ' || message.back() == '.')) {
    message.remove_suffix(1);
  }
  return message;
}

std::string systemMessage(unsigned long error) {
  wchar_t* message = nullptr;
  const unsigned long length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || message == nullptr) return "Windows error " + std::to_string(error);
  std::string text = utf8FromWide(std::wstring_view(message, length));
  ::LocalFree(message);
  return text;
}

}  // namespace

Failure failureFromWindowsError(unsigned long error) {
  return Failure{kindOf(error), static_cast<std::uint32_t>(error)};
}

Failure lastWindowsFailure() { return failureFromWindowsError(::GetLastError()); }

Failure nameTooLong() { return failureFromWindowsError(ERROR_FILENAME_EXCED_RANGE); }

std::string_view failureReason(Failure failure) {
  // A closed pipe reads as it does on POSIX, so scripts see one report.
  if (isClosedPipe(failure.systemCode)) return "Broken pipe";
  static std::array<char, 128> words;
  const std::string message = systemMessage(failure.systemCode);
  const std::string_view line = asOneLine(message);
  size_t length = std::min(line.size(), words.size());
  // A cut never splits a character.
  while (length < line.size() && length > 0 && (line[length] & 0xC0) == 0x80) --length;
  std::memcpy(words.data(), line.data(), length);
  return std::string_view(words.data(), length);
}

}  // namespace talven::platform
