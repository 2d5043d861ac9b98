// Files and devices through POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/posix/failure.h"

namespace talven::platform {
namespace {

int descriptor(Handle handle) { return static_cast<int>(handle); }

Failure lastFailure() { return failureFromErrno(errno); }

// A descriptor of 0, 1 or 2 is a closed standard stream's number: a file
// left there would take in whatever the program writes to that stream.
int aboveStandardStreams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

int openAboveStandardStreams(const char* name, int flags, mode_t permissions = 0) {
  return aboveStandardStreams(::open(name, flags | O_NOCTTY | O_CLOEXEC, permissions));
}

// A directory opens for reading on POSIX; it is refused like a directory
// opened for writing.
Failure refuseDirectory(int fd, Handle& opened) {
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    const Failure failure = lastFailure();
    ::close(fd);
    return failure;
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return failureFromErrno(EISDIR);
  }
  opened = fd;
  return {};
}

// An exclusive create never follows a link, so a link whose target is
// missing is not found rather than a way to create a file elsewhere.
int openOrCreate(const char* name) {
  const int fd = openAboveStandardStreams(name, O_WRONLY);
  if (fd >= 0 || errno != ENOENT) return fd;
  const int created = openAboveStandardStreams(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (created < 0 && errno == EEXIST) errno = ENOENT;
  return created;
}

const char* devicePath(NamedDevice device) {
  switch (device) {
    case NamedDevice::printer: return "/dev/lp0";
    case NamedDevice::serialPort: return "/dev/ttyS0";
    case NamedDevice::nullDevice: return "/dev/null";
  }
  return "/dev/null";
}

}  // namespace

Failure openForReading(const char* name, Handle& opened) {
  const int fd = openAboveStandardStreams(name, O_RDONLY);
  if (fd < 0) return lastFailure();
  return refuseDirectory(fd, opened);
}

Failure openForWriting(const char* name, Handle& opened) {
  const int fd = openOrCreate(name);
  if (fd < 0) return lastFailure();
  return refuseDirectory(fd, opened);
}

Failure openDevice(NamedDevice device, bool forReading, Handle& opened) {
  const int access = forReading ? O_RDONLY : O_WRONLY;
  const int fd = openAboveStandardStreams(devicePath(device), access);
  if (fd < 0) return lastFailure();
  opened = fd;
  return {};
}

Failure identifyFile(Handle handle, FileIdentity& identity) {
  struct stat status;
  if (::fstat(descriptor(handle), &status) != 0) return lastFailure();
  identity = FileIdentity{static_cast<std::uint64_t>(status.st_dev), 0,
                          static_cast<std::uint64_t>(status.st_ino)};
  return {};
}

bool nameReachesFile(const char* name, Handle handle) {
  struct stat named;
  struct stat opened;
  return ::stat(name, &named) == 0 && ::fstat(descriptor(handle), &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool nameReachesStreamFile(const char* name, Handle stream) {
  struct stat named;
  struct stat streamed;
  return ::stat(name, &named) == 0 && S_ISREG(named.st_mode) &&
         ::fstat(descriptor(stream), &streamed) == 0 && S_ISREG(streamed.st_mode) &&
         named.st_dev == streamed.st_dev && named.st_ino == streamed.st_ino;
}

bool hasFolderPart(std::string_view name) { return name.find('/') != std::string_view::npos; }

bool isRegularFile(Handle handle) {
  struct stat status;
  return ::fstat(descriptor(handle), &status) == 0 && S_ISREG(status.st_mode);
}

Failure openScratchFile(Handle& opened) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  name += "/talven-XXXXXX";
  const int fd = aboveStandardStreams(::mkostemp(name.data(), O_CLOEXEC));
  if (fd < 0) return lastFailure();
  // Unlinked at once: the file lives as long as the descriptor, and no
  // ending of the process leaves it behind.
  if (::unlink(name.c_str()) != 0) {
    const Failure failure = lastFailure();
    ::close(fd);
    return failure;
  }
  opened = fd;
  return {};
}

Failure filePosition(Handle handle, std::int64_t& position) {
  const off_t at = ::lseek(descriptor(handle), 0, SEEK_CUR);
  if (at < 0) return lastFailure();
  position = static_cast<std::int64_t>(at);
  return {};
}

Failure moveToPosition(Handle handle, std::int64_t position) {
  if (::lseek(descriptor(handle), static_cast<off_t>(position), SEEK_SET) < 0) return lastFailure();
  return {};
}

Failure cutOffAtPosition(Handle handle) {
  const off_t position = ::lseek(descriptor(handle), 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(descriptor(handle), position) != 0) return lastFailure();
  return {};
}

Failure readSome(Handle handle, char* buffer, int capacity, int& count) {
  for (;;) {
    const ssize_t got = ::read(descriptor(handle), buffer, static_cast<size_t>(capacity));
    if (got >= 0) {
      count = static_cast<int>(got);
      return {};
    }
    if (errno != EINTR) return lastFailure();
  }
}

Failure readAt(Handle handle, std::uint64_t offset, char* buffer, int capacity, int& count) {
  for (;;) {
    const ssize_t got = ::pread(descriptor(handle), buffer, static_cast<size_t>(capacity),
                                static_cast<off_t>(offset));
    if (got >= 0) {
      count = static_cast<int>(got);
      return {};
    }
    if (errno != EINTR) return lastFailure();
  }
}

Failure fileSize(Handle handle, std::uint64_t& size) {
  struct stat status;
  if (::fstat(descriptor(handle), &status) != 0) return lastFailure();
  size = static_cast<std::uint64_t>(status.st_size);
  return {};
}

Failure writeAll(Handle handle, const char* bytes, long count) {
  while (count > 0) {
    const ssize_t written = ::write(descriptor(handle), bytes, static_cast<size_t>(count));
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastFailure();
    }
    if (written == 0) return failureFromErrno(ENOSPC);
    bytes += written;
    count -= written;
  }
  return {};
}

Failure closeHandle(Handle handle) {
  if (::close(descriptor(handle)) != 0) return lastFailure();
  return {};
}

PathKind pathKind(const char* name) {
  struct stat status;
  if (::stat(name, &status) != 0) return PathKind::none;
  return S_ISDIR(status.st_mode) ? PathKind::folder : PathKind::file;
}

Failure createNewFile(const char* name, Handle& opened) {
  const int fd = openAboveStandardStreams(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return lastFailure();
  opened = fd;
  return {};
}

Failure replaceFile(const char* from, const char* to) {
  if (::rename(from, to) != 0) return lastFailure();
  return {};
}

Failure removeFile(const char* name) {
  if (::unlink(name) != 0) return lastFailure();
  return {};
}

}  // namespace talven::platform
