// Sorting errno values into the program's kinds of failure, and their words.
#include "platform/posix/failure.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace talven::platform {
namespace {

// Each errno value is reduced to a coarse kind while the number itself stays in the Failure, so
// failureReason can still word apart errors that share a kind, such as EACCES and EROFS.
FailureKind kindOf(int error) {
  switch (error) {
    case ENOENT: return FailureKind::notFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return FailureKind::accessDenied;
    case EMFILE:
    case ENFILE: return FailureKind::tooManyOpenFiles;
    case EINVAL: return FailureKind::invalidName;
    case ENOSPC:
    case EDQUOT: return FailureKind::diskFull;
    case ENOMEM: return FailureKind::noMemory;
    case EINTR: return FailureKind::interrupted;
    case EEXIST: return FailureKind::alreadyExists;
    default: return FailureKind::other;
  }
}

}  // namespace

Failure failureFromErrno(int error) {
  return Failure{kindOf(error), static_cast<std::uint32_t>(error)};
}

// kindOf has no case for ENAMETOOLONG, so the kind is other.
Failure nameTooLong() { return failureFromErrno(ENAMETOOLONG); }

std::string_view failureReason(Failure failure) {
  // Shared by all calls: the next one overwrites the words an earlier view shows.
  static std::array<char, 128> words;
  const char* reason = std::strerror(static_cast<int>(failure.systemCode));
  // Longer text is cut at 128 bytes; no terminating zero is copied.
  const size_t length = std::min(std::strlen(reason), words.size());
  std::memcpy(words.data(), reason, length);
  return std::string_view(words.data(), length);
}

}  // namespace talven::platform
