// Reading, writing and the error numbers of the system's reasons.
#include "transport/system_io.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace talven {

int writeAll(int fd, const char* bytes, long count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, static_cast<size_t>(count));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= written;
  }
  return 0;
}

long readSome(int fd, char* buffer, long capacity) {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, static_cast<size_t>(capacity));
    if (count >= 0) return count;
    if (errno != EINTR) return -errno;
  }
}

ErrorNumber errorForOpen(int systemError) {
  switch (systemError) {
    case ENOENT: return ErrorNumber::fileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ErrorNumber::accessDenied;
    case EMFILE:
    case ENFILE: return ErrorNumber::tooManyOpenFiles;
    case EINVAL: return ErrorNumber::invalidName;
    case ENOMEM: return ErrorNumber::outOfMemory;
    default: return ErrorNumber::openFailed;
  }
}

ErrorNumber errorForWrite(int systemError) {
  switch (systemError) {
    case ENOSPC:
    case EDQUOT: return ErrorNumber::diskFull;
    case EACCES:
    case EPERM: return ErrorNumber::writeAccessDenied;
    default: return ErrorNumber::writeFailed;
  }
}

std::string_view systemReasonDetail(ErrorNumber number, int systemError) {
  if (number != ErrorNumber::openFailed && number != ErrorNumber::writeFailed &&
      number != ErrorNumber::readFailed) {
    return {};
  }
  static std::array<char, 128> detail;
  const char* reason = std::strerror(systemError);
  const size_t length = std::min(std::strlen(reason), detail.size() - 2);
  detail[0] = ':';
  detail[1] = ' ';
  std::memcpy(detail.data() + 2, reason, length);
  return std::string_view(detail.data(), length + 2);
}

}  // namespace talven
