// The temporary file is named after the target, the process and a count,
// in the target's own folder, so that taking the target's place is a
// rename within one file system.
#include "core/whole_file.h"

namespace talven {
namespace {

// Names left by an earlier run of the same process number are passed over.
constexpr int temporaryNameTries = 100;

std::string temporaryName(const std::string& target, int attempt) {
  std::string name = target;
  name += ".tmp";
  name += std::to_string(platform::processNumber());
  if (attempt > 0) {
    name += '-';
    name += std::to_string(attempt);
  }
  return name;
}

platform::Failure openTemporary(WholeFile& file) {
  platform::Failure failure;
  for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
    file.temporary = temporaryName(file.target, attempt);
    failure = platform::createNewFile(file.temporary.c_str(), file.handle);
    if (failure.kind != platform::FailureKind::alreadyExists) break;
  }
  if (failure.failed()) file.temporary.clear();
  return failure;
}

// A file the user may write, in a folder where no new file may be made,
// is written over as before, and cut off at the end of its new bytes.
platform::Failure openInPlace(WholeFile& file) {
  file.inPlace = true;
  return platform::openForWriting(file.target.c_str(), file.handle);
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
  file.failure = platform::linkedFileName(given.c_str(), file.target);
  if (file.failure.failed()) return file.failure;
  file.failure = openTemporary(file);
  if (file.failure.kind == platform::FailureKind::accessDenied && reach.found) {
    file.failure = openInPlace(file);
  }
  if (!file.failure.failed() && !file.temporary.empty() && reach.found) {
    file.failure = platform::copyPermissions(file.target.c_str(), file.handle);
    if (file.failure.failed()) abandonWholeFile(file);
  }
  return file.failure;
}

void writeWholeFile(WholeFile& file, std::string_view bytes) {
  if (file.failure.failed() || file.handle == platform::noHandle) return;
  file.failure = platform::writeAll(file.handle, bytes.data(), static_cast<long>(bytes.size()));
}

namespace {

// Closes the file once its bytes are all written; the failure, if any,
// is the file's own.
void closeWholeFile(WholeFile& file) {
  if (!file.failure.failed() && platform::interruptRecorded()) {
    file.failure = platform::interruptedCall();
  }
  if (file.inPlace && !file.failure.failed()) {
    file.failure = platform::cutOffAtPosition(file.handle);
  }
  keepFirst(file.failure, closeFile(file));
}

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

// Every file is closed before any takes its place: a write that fails
// late, at the close, or an interrupt, leaves every earlier file as it was.
// Once all are complete they go in place one after the other, an
// interrupt notwithstanding, so that no set is left half old, half new by
// it.
std::size_t commitWholeFiles(std::span<WholeFile> files, platform::Failure& failure) {
  failure = {};
  for (WholeFile& file : files) closeWholeFile(file);
  std::size_t failed = files.size();
  for (std::size_t index = 0; index < files.size() && failed == files.size(); ++index) {
    if (files[index].failure.failed()) failed = index;
  }
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (failed < files.size()) {
      if (index == failed) failure = files[index].failure;
      abandonWholeFile(files[index]);
      continue;
    }
    failure = placeWholeFile(files[index]);
    if (failure.failed()) failed = index;
  }
  return failed;
}

}  // namespace talven
