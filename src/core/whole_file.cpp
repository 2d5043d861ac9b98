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

platform::Failure commitWholeFile(WholeFile& file) {
  if (!file.failure.failed() && platform::interruptRecorded()) {
    file.failure = platform::interruptedCall();
  }
  if (file.inPlace && !file.failure.failed()) {
    file.failure = platform::cutOffAtPosition(file.handle);
  }
  keepFirst(file.failure, closeFile(file));
  if (file.temporary.empty()) return file.failure;
  if (!file.failure.failed()) {
    file.failure = platform::replaceFile(file.temporary.c_str(), file.target.c_str());
  }
  if (file.failure.failed()) platform::removeFile(file.temporary.c_str());
  file.temporary.clear();
  return file.failure;
}

void abandonWholeFile(WholeFile& file) {
  closeFile(file);
  if (!file.temporary.empty()) platform::removeFile(file.temporary.c_str());
  file.temporary.clear();
}

std::size_t commitWholeFiles(std::span<WholeFile> files, platform::Failure& failure) {
  failure = {};
  for (std::size_t index = 0; index < files.size(); ++index) {
    failure = commitWholeFile(files[index]);
    if (!failure.failed()) continue;
    for (std::size_t rest = index + 1; rest < files.size(); ++rest) abandonWholeFile(files[rest]);
    return index;
  }
  return files.size();
}

}  // namespace talven
