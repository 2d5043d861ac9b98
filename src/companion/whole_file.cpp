// The temporary file is hidden in the target's own folder, so that taking
// the target's place is a rename within one file system, and its name is
// short and the same length whatever the target's, so that any name the
// system takes for the target takes the temporary file too.
#include "companion/whole_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "companion/run.h"

namespace talven::companion {
namespace {

// A name of another run's is passed over; so many in a row is no chance.
constexpr int temporaryNameTries = 16;

// Twelve letters of 32: sixty bits no one can guess ahead of the run.
std::string temporaryName(const std::string& target, std::random_device& chance) {
  std::string name = target.substr(0, platform::namePartStart(target));
  name += ".talven-";
  const unsigned long long bits =
      (static_cast<unsigned long long>(chance()) << 32) | static_cast<unsigned long long>(chance());
  for (int letter = 0; letter < 12; ++letter) {
    name += "abcdefghijklmnopqrstuvwxyz234567"[(bits >> (5 * letter)) & 31U];
  }
  return name;
}

platform::Failure openTemporary(WholeFile& file) {
  std::random_device chance;
  platform::Failure failure;
  for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
    file.temporary = temporaryName(file.target, chance);
    failure = platform::createNewFile(file.temporary.c_str(), file.handle);
    if (failure.kind != platform::FailureKind::alreadyExists) break;
  }
  if (failure.failed()) file.temporary.clear();
  return failure;
}

platform::Failure closeFile(WholeFile& file) {
  if (file.handle == platform::noHandle) return {};
  const platform::Failure failure = platform::closeHandle(file.handle);
  file.handle = platform::noHandle;
  return failure;
}

void keepFirst(platform::Failure& first, platform::Failure next) {
  if (!first.failed()) first = next;
}

}  // namespace

platform::Failure openWholeFile(WholeFile& file, std::string_view name) {
  file = WholeFile{};
  const std::string given(name);
  const platform::FileReach reach = platform::reachOfName(given.c_str());
  if (reach.found && !reach.regularFile) {
    // A pipe or a device takes the bytes as they come; a folder is refused.
    file.target = given;
    file.failure = platform::openForWriting(given.c_str(), file.handle);
    return file.failure;
  }
  platform::Replacement replacement;
  file.failure = platform::replacementOf(given.c_str(), replacement);
  if (file.failure.failed()) return file.failure;
  file.target = replacement.target;
  if (replacement.names > 1) file.otherNames = replacement.names - 1;
  file.failure = openTemporary(file);
  if (!file.failure.failed() && replacement.exists) {
    file.failure = platform::copyPermissions(file.target.c_str(), file.handle);
    if (file.failure.failed()) abandonWholeFile(file);
  }
  return file.failure;
}

WriteRefusal wholeFileMayBeWritten(std::string_view name) {
  const std::string given(name);
  const platform::FileReach reach = platform::reachOfName(given.c_str());
  if (reach.found && !reach.regularFile) return {};
  // A link to nothing, or one the system would not follow, is refused; a
  // folder still to be made is the run's own.
  platform::Replacement replacement;
  WriteRefusal refusal{platform::replacementOf(given.c_str(), replacement)};
  if (refusal.failure.failed() || (!reach.found && !reach.newFile)) return refusal;
  WholeFile file;
  refusal.failure = openWholeFile(file, name);
  refusal.noTemporaryFile = refusal.failure.failed();
  abandonWholeFile(file);
  return refusal;
}

void writeWholeFile(WholeFile& file, std::string_view bytes) {
  if (file.failure.failed() || file.handle == platform::noHandle) return;
  file.failure = platform::writeAll(file.handle, bytes.data(), static_cast<long>(bytes.size()));
}

void closeWholeFile(WholeFile& file) {
  if (!file.failure.failed() && platform::interruptRecorded()) {
    file.failure = platform::interruptedCall();
  }
  keepFirst(file.failure, closeFile(file));
}

namespace {

// Puts a closed file in its target's place, or removes it after a failure.
platform::Failure placeWholeFile(WholeFile& file) {
  if (file.temporary.empty()) return file.failure;
  if (!file.failure.failed()) {
    file.failure = platform::replaceFile(file.temporary.c_str(), file.target.c_str());
  }
  if (file.failure.failed()) platform::removeFile(file.temporary.c_str());
  file.temporary.clear();
  return file.failure;
}

}  // namespace

platform::Failure commitWholeFile(WholeFile& file) {
  closeWholeFile(file);
  return placeWholeFile(file);
}

void abandonWholeFile(WholeFile& file) {
  closeFile(file);
  if (!file.temporary.empty()) platform::removeFile(file.temporary.c_str());
  file.temporary.clear();
}

namespace {

std::string folderOf(const std::string& target) {
  const std::size_t start = platform::namePartStart(target);
  return start == 0 ? std::string(".") : target.substr(0, start);
}

bool before(const platform::FileIdentity& a, const platform::FileIdentity& b) {
  if (a.volume != b.volume) return a.volume < b.volume;
  if (a.fileHigh != b.fileHigh) return a.fileHigh < b.fileHigh;
  return a.fileLow < b.fileLow;
}

struct FolderLock {
  std::string folder;
  platform::FileIdentity identity;
  platform::Handle handle = platform::noHandle;
};

// The set's folders, each locked once, let go however the commit ends.
struct FolderLocks {
  std::vector<FolderLock> locks;
  FolderLocks() = default;
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;
  ~FolderLocks() {
    for (const FolderLock& lock : locks) platform::closeFolderLock(lock.handle);
  }
};

platform::Failure openLocks(std::span<WholeFile> files, FolderLocks& locks) {
  for (const WholeFile& file : files) {
    if (file.temporary.empty()) continue;
    FolderLock lock{folderOf(file.target), {}, platform::noHandle};
    const platform::Failure failure =
        platform::openFolderLock(lock.folder.c_str(), lock.handle, lock.identity);
    if (failure.failed()) return failure;
    const bool known =
        std::any_of(locks.locks.begin(), locks.locks.end(),
                    [&lock](const FolderLock& held) { return held.identity == lock.identity; });
    if (known) {
      platform::closeFolderLock(lock.handle);
    } else {
      locks.locks.push_back(lock);
    }
  }
  return {};
}

// Every run takes a set's folders in one order, so that two runs never
// hold one each while waiting for the other's; a run that must wait says
// for what.
platform::Failure lockFolders(std::span<WholeFile> files, FolderLocks& locks) {
  platform::Failure failure = openLocks(files, locks);
  if (failure.failed()) return failure;
  std::sort(locks.locks.begin(), locks.locks.end(), [](const FolderLock& a, const FolderLock& b) {
    return before(a.identity, b.identity);
  });
  for (const FolderLock& lock : locks.locks) {
    bool taken = false;
    failure = platform::takeFolderLock(lock.handle, false, taken);
    if (!failure.failed() && !taken) {
      complain(lock.folder, "waiting for another run that writes files here");
      failure = platform::takeFolderLock(lock.handle, true, taken);
    }
    if (failure.failed()) return failure;
  }
  return {};
}

// The earlier file, kept under a second hidden name until the whole set is
// in place, to be put back if it is not. Where the file system has no hard
// links it is moved there instead (`moved`), and the target is missing
// until the new file takes its place.
struct Kept {
  std::string name;  // empty: there was no earlier file
  bool moved = false;
  bool placed = false;  // the new file has taken the target's place
};

platform::Failure keepEarlier(const WholeFile& file, Kept& kept) {
  if (platform::pathKind(file.target.c_str()) != platform::PathKind::file) return {};
  std::random_device chance;
  platform::Failure failure;
  for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
    kept.name = temporaryName(file.target, chance);
    failure = platform::linkFile(file.target.c_str(), kept.name.c_str());
    if (failure.kind != platform::FailureKind::alreadyExists) break;
  }
  if (failure.failed() && failure.kind != platform::FailureKind::alreadyExists) {
    failure = platform::replaceFile(file.target.c_str(), kept.name.c_str());
    kept.moved = !failure.failed();
  }
  if (failure.failed()) kept.name.clear();
  return failure;
}

// The earlier file back in its place, or the new one gone where there was none.
void putBack(const WholeFile& file, const Kept& kept) {
  if (kept.name.empty()) {
    platform::removeFile(file.target.c_str());
  } else {
    platform::replaceFile(kept.name.c_str(), file.target.c_str());
  }
}

// A test stops a run here, between two renames of a set, by naming a FIFO
// that the run reads to its end first.
void pauseBetweenRenames() {
  static const char* const fifo = std::getenv("TALVEN_TEST_RENAME_PAUSE");
  if (fifo == nullptr || *fifo == '\0') return;
  platform::Handle handle = platform::noHandle;
  if (platform::openForReading(fifo, handle).failed()) return;
  std::array<char, 64> bytes{};
  int count = 1;
  while (count > 0) {
    if (platform::readSome(handle, bytes.data(), static_cast<int>(bytes.size()), count).failed()) {
      break;
    }
  }
  platform::closeHandle(handle);
}

// Every file before `stopped` put back, every temporary file removed;
// gives `stopped`.
std::size_t undoSet(std::span<WholeFile> files, std::span<const Kept> kept, std::size_t stopped) {
  for (std::size_t index = 0; index < stopped; ++index) {
    if (kept[index].placed) putBack(files[index], kept[index]);
  }
  for (WholeFile& file : files) abandonWholeFile(file);
  return stopped;
}

// A file that did not take its place: the earlier one stays where it is.
void dropKept(const WholeFile& file, const Kept& kept) {
  if (kept.moved) {
    platform::replaceFile(kept.name.c_str(), file.target.c_str());
  } else if (!kept.name.empty()) {
    platform::removeFile(kept.name.c_str());
  }
}

// The set's files go in place in turn, each earlier file kept aside; a
// rename that fails, or an interrupt before the last, puts every earlier
// file back. Gives the index of the file that failed, or the count.
std::size_t placeSet(std::span<WholeFile> files, platform::Failure& failure) {
  std::vector<Kept> kept(files.size());
  std::size_t placed = 0;
  for (; placed < files.size(); ++placed) {
    WholeFile& file = files[placed];
    if (file.temporary.empty()) continue;
    failure = keepEarlier(file, kept[placed]);
    if (!failure.failed()) {
      failure = platform::replaceFile(file.temporary.c_str(), file.target.c_str());
    }
    if (failure.failed()) {
      dropKept(file, kept[placed]);
      return undoSet(files, kept, placed);
    }
    file.temporary.clear();
    kept[placed].placed = true;
    if (placed + 1 == files.size()) continue;
    pauseBetweenRenames();
    if (platform::interruptRecorded()) {
      failure = platform::interruptedCall();
      return undoSet(files, kept, placed + 1);
    }
  }
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (!kept[index].name.empty()) platform::removeFile(kept[index].name.c_str());
  }
  return files.size();
}

}  // namespace

// Every file is closed before any takes its place: a write that fails
// late, at the close, or an interrupt, leaves every earlier file as it was.
// The renames then happen under a lock on each target folder, so that two
// runs writing one set take their turns and the set is one run's.
std::size_t commitWholeFiles(std::span<WholeFile> files, platform::Failure& failure) {
  failure = {};
  for (WholeFile& file : files) closeWholeFile(file);
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (!files[index].failure.failed()) continue;
    failure = files[index].failure;
    for (WholeFile& file : files) abandonWholeFile(file);
    return index;
  }
  FolderLocks locks;
  failure = lockFolders(files, locks);
  if (failure.failed()) {
    for (WholeFile& file : files) abandonWholeFile(file);
    return 0;
  }
  return placeSet(files, failure);
}

}  // namespace talven::companion
