// Files and devices through POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/posix/failure.h"
#include "platform/posix/interrupts.h"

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

// A call broken off by a signal is made again, unless the signal was an
// interrupt: the program is then on its way to its end.
bool callAgain() { return errno == EINTR && !interruptRecorded(); }

// Opening a FIFO waits for its other end, which a signal may break off.
int openAboveStandardStreams(const char* name, int flags, mode_t permissions = 0) {
  int fd;
  do {
    fd = ::open(name, flags | O_NOCTTY | O_CLOEXEC, permissions);
  } while (fd < 0 && callAgain());
  return aboveStandardStreams(fd);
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

FileReach reachOf(const struct stat& status) {
  FileReach reach;
  reach.found = true;
  reach.regularFile = S_ISREG(status.st_mode);
  reach.identity = FileIdentity{static_cast<std::uint64_t>(status.st_dev), 0,
                                static_cast<std::uint64_t>(status.st_ino)};
  return reach;
}

// The folder a missing file's name names, and the file's name there. The
// folder's name is copied into room of its own, so that no memory is
// taken: a path longer than the system opens tells nothing.
FileReach reachOfNewFile(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
  std::array<char, PATH_MAX> folder{'.', '\0'};
  if (slash != std::string_view::npos) {
    if (slash + 1 >= folder.size()) return {};
    name.copy(folder.data(), slash + 1);
    folder[slash + 1] = '\0';
  }
  struct stat status;
  if (leaf.empty() || leaf == "." || leaf == ".." || ::stat(folder.data(), &status) != 0 ||
      !S_ISDIR(status.st_mode)) {
    return {};
  }
  FileReach reach = reachOf(status);
  reach.found = false;
  reach.newFile = true;
  reach.newName = leaf;
  return reach;
}

const char* devicePath(NamedDevice device) {
  switch (device) {
    case NamedDevice::printer: return "/dev/lp0";
    case NamedDevice::serialPort: return "/dev/ttyS0";
    case NamedDevice::nullDevice: return "/dev/null";
  }
  return "/dev/null";
}

// One folder made, or there already; a file of another kind in its place
// is not a folder.
Failure createFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  const int error = errno;
  if (pathKind(path.c_str()) == PathKind::folder) return {};
  return failureFromErrno(error == EEXIST ? ENOTDIR : error);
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

FileReach reachOfName(const char* name) {
  struct stat status;
  if (::stat(name, &status) == 0) return reachOf(status);
  // A link whose target is missing makes no file where it stands.
  if (errno != ENOENT || ::lstat(name, &status) == 0) return {};
  return reachOfNewFile(name);
}

Failure reachOfHandle(Handle handle, FileReach& reach) {
  struct stat status;
  if (::fstat(descriptor(handle), &status) != 0) return lastFailure();
  reach = reachOf(status);
  return {};
}

bool sameRegularFile(const FileReach& a, const FileReach& b) {
  if (a.newFile && b.newFile) return a.identity == b.identity && a.newName == b.newName;
  return a.regularFile && b.regularFile && a.identity == b.identity;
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
  count = 0;
  for (;;) {
    if (interruptRecorded()) return interruptedCall();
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
      if (callAgain()) continue;
      return lastFailure();
    }
    if (written == 0) return failureFromErrno(ENOSPC);
    bytes += written;
    count -= written;
    // A signal breaks a write that waits (on a full pipe) off short.
    if (count > 0 && shortWriteEndsAtInterrupt()) return failureFromErrno(EINTR);
  }
  return {};
}

Failure closeHandle(Handle handle) {
  // On Linux a close broken off by a signal has closed the descriptor all
  // the same; closing it again could close a file opened since.
  if (::close(descriptor(handle)) != 0 && errno != EINTR) return lastFailure();
  return {};
}

PathKind pathKind(const char* name) {
  struct stat status;
  if (::stat(name, &status) != 0) return PathKind::none;
  return S_ISDIR(status.st_mode) ? PathKind::folder : PathKind::file;
}

Failure createFolders(const char* name) {
  const std::string path = name;
  for (std::size_t end = path.find('/', 1); end != std::string::npos;
       end = path.find('/', end + 1)) {
    if (path[end - 1] == '/') continue;
    const Failure failure = createFolder(path.substr(0, end));
    if (failure.failed()) return failure;
  }
  return createFolder(path);
}

Failure createNewFile(const char* name, Handle& opened) {
  const int fd = openAboveStandardStreams(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return lastFailure();
  opened = fd;
  holdRemovedAtSignal(name);
  return {};
}

Failure copyPermissions(const char* model, Handle handle) {
  struct stat status;
  if (::stat(model, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  // The permission bits alone: a set-user-ID bit is no part of a chart.
  if (::fchmod(descriptor(handle), status.st_mode & 0777) != 0) return lastFailure();
  return {};
}

Failure replaceFile(const char* from, const char* to) {
  if (::rename(from, to) != 0) return lastFailure();
  releaseRemovedAtSignal(from);
  return {};
}

Failure removeFile(const char* name) {
  const bool removed = ::unlink(name) == 0;
  releaseRemovedAtSignal(name);
  if (!removed) return lastFailure();
  return {};
}

Failure linkedFileName(const char* name, std::string& reached) {
  struct stat status;
  if (::lstat(name, &status) != 0 || !S_ISLNK(status.st_mode)) {
    reached = name;
    return {};
  }
  char* const resolved = ::realpath(name, nullptr);
  if (resolved == nullptr) return lastFailure();
  reached = resolved;
  std::free(resolved);
  return {};
}

std::uint32_t processNumber() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace talven::platform
