// Temporaries beside their targets, renamed over them at the end.
#include "fill/output_file.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace talven::fill {
namespace {

constexpr std::size_t bufferBytes = 32 * 1024;

std::filesystem::path pathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool isRegularOrMissing(const std::string& name) {
  std::error_code error;
  const auto status = std::filesystem::status(pathOf(name), error);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

void flush(OutputFile& output) {
  if (!output.relay) output.relay = std::make_unique<BlockRelay>(output.handle);
  output.relay->hand(output.buffer);
}

// The names a file can be reached by cannot all be compared without the
// file; two names of files yet to be made are the same when their paths
// are, once each existing part is resolved.
bool sameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  const std::filesystem::path a = pathOf(first);
  const std::filesystem::path b = pathOf(second);
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
    return std::filesystem::equivalent(a, b, error);
  }
  const std::filesystem::path resolvedA = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const std::filesystem::path resolvedB = std::filesystem::weakly_canonical(b, error);
  return !error && resolvedA == resolvedB;
}

// Whether the name reaches the file open as `handle`: the same file ID
// (a hard link, a link, another path), or where the system gives none the
// same final path.
bool reachesOpenFile(const std::string& name, platform::Handle handle) {
  platform::Handle named = platform::noHandle;
  if (platform::openForReading(name.c_str(), named).failed()) {
    return platform::nameReachesFile(name.c_str(), handle);
  }
  platform::FileIdentity first;
  platform::FileIdentity second;
  const bool known = !platform::identifyFile(named, first).failed() &&
                     !platform::identifyFile(handle, second).failed() &&
                     first != platform::FileIdentity{};
  platform::closeHandle(named);
  return known ? first == second : platform::nameReachesFile(name.c_str(), handle);
}

}  // namespace

bool createTemporaryBeside(const std::string& target, std::string_view suffix,
                           std::string& temporary, platform::Handle& handle, std::string& reason) {
  std::random_device device;
  std::mt19937 numbers(device());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char tag[16];
    std::snprintf(tag, sizeof tag, ".%06x", static_cast<unsigned>(numbers() & 0xFFFFFF));
    temporary = target + tag + std::string(suffix);
    const platform::Failure failure = platform::createNewFile(temporary.c_str(), handle);
    if (!failure.failed()) return true;
    if (platform::pathKind(temporary.c_str()) == platform::PathKind::none) {
      reason = std::string(platform::failureReason(failure));
      temporary.clear();
      return false;
    }
  }
  reason = "no free temporary name beside it";
  temporary.clear();
  return false;
}

bool openOutput(OutputFile& output, std::string& reason) {
  if (platform::pathKind(output.target.c_str()) == platform::PathKind::folder) {
    reason = "is a folder";
    return false;
  }
  if (!isRegularOrMissing(output.target)) {
    const platform::Failure failure =
        platform::openForWriting(output.target.c_str(), output.handle);
    if (failure.failed()) reason = std::string(platform::failureReason(failure));
    return !failure.failed();
  }
  return createTemporaryBeside(output.target, ".tmp", output.temporary, output.handle, reason);
}

void writeOutput(OutputFile& output, std::string_view bytes) {
  output.buffer.append(bytes);
  if (output.buffer.size() >= bufferBytes) flush(output);
}

bool finishOutput(OutputFile& output) {
  if (output.finished) return output.failure.empty();
  output.finished = true;
  flush(output);
  platform::Failure failure;
  output.digestText = output.relay->finishAsHex(failure);
  output.relay.reset();
  if (failure.failed()) output.failure = std::string(platform::failureReason(failure));
  if (output.handle != platform::noHandle) {
    const platform::Failure closed = platform::closeHandle(output.handle);
    output.handle = platform::noHandle;
    if (closed.failed() && output.failure.empty()) {
      output.failure = std::string(platform::failureReason(closed));
    }
  }
  return output.failure.empty();
}

bool commitOutput(OutputFile& output) {
  if (output.temporary.empty()) return true;
  const platform::Failure failure =
      platform::replaceFile(output.temporary.c_str(), output.target.c_str());
  if (failure.failed()) {
    output.failure = std::string(platform::failureReason(failure));
    return false;
  }
  output.temporary.clear();
  return true;
}

void discardOutput(OutputFile& output) {
  output.relay.reset();
  if (output.handle != platform::noHandle) platform::closeHandle(output.handle);
  output.handle = platform::noHandle;
  if (!output.temporary.empty()) {
    platform::removeFile(output.temporary.c_str());
    output.temporary.clear();
  }
}

std::string refusalOf(const std::vector<std::string>& outputs, std::size_t index,
                      const std::string& input, platform::Handle inputHandle) {
  const std::string& name = outputs[index];
  if (input != "-" && reachesOpenFile(name, inputHandle)) return "is the input file";
  if (platform::nameReachesStreamFile(name.c_str(), platform::standardInput())) {
    return input == "-" ? "is the input file" : "is standard input's file";
  }
  if (platform::nameReachesStreamFile(name.c_str(), platform::standardOutput())) {
    return "is standard output's file";
  }
  if (platform::nameReachesStreamFile(name.c_str(), platform::standardError())) {
    return "is standard error's file";
  }
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    if (sameFile(name, outputs[earlier])) return "is also " + outputs[earlier];
  }
  return {};
}

}  // namespace talven::fill
