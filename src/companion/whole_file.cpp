// The temporary file is hidden in the target's own folder, so that taking
// the target's place is a rename within one file system, and its name is
// short and the same length whatever the target's, so that any name the
// system takes for the target takes the temporary file too.
#include "companion/whole_file.h"

#include <random>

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

namespace {

// Closes the file once its bytes are all written; the failure, if any,
// is the file's own.
void closeWholeFile(WholeFile& file) {
  if (!file.failure.failed() && platform::interruptRecorded()) {
    file.failure = platform::interruptedCall();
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

}  // namespace talven::companion
