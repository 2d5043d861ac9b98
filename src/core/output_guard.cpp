// The first files held are compared one by one; the rest are looked up by
// their file ID, and the few without one by the system's own comparison.
#include "core/output_guard.h"

namespace talven {
namespace {

bool hasId(const platform::FileReach& reach) { return reach.identity != platform::FileIdentity{}; }

// A regular file or a file a name would make: what an output can destroy
// or take the place of.
bool mayBeOverwritten(const platform::FileReach& reach) {
  return reach.regularFile || reach.newFile;
}

// The key a reach is looked up by: its file ID, and for a new file its
// folder's ID and its name, letter case aside (some systems ignore it), so
// that the new files of one folder are told apart at once.
std::uint64_t keyOf(const platform::FileReach& reach) {
  std::uint64_t key = reach.identity.fileLow;
  if (!reach.newFile) return key;
  // FNV-1a over the name's bytes, ASCII letters folded to lower case.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : reach.newName) {
    const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ULL;
  }
  return key ^ hash;
}

const HeldFile* firstOfInPlace(const OutputGuard& guard, const platform::FileReach& output) {
  for (std::size_t index = 0; index < guard.firstCount; ++index) {
    if (platform::sameRegularFile(guard.first[index].reach, output)) return &guard.first[index];
  }
  return nullptr;
}

// The earliest held of the files after the first ones that `output` is.
const HeldFile* firstOfMore(const OutputGuard& guard, const platform::FileReach& output) {
  std::size_t earliest = guard.more.size();
  auto consider = [&](std::size_t index) {
    if (index < earliest && platform::sameRegularFile(guard.more[index].reach, output)) {
      earliest = index;
    }
  };
  if (hasId(output)) {
    const auto [begin, end] = guard.moreById.equal_range(keyOf(output));
    for (auto entry = begin; entry != end; ++entry) consider(entry->second);
    // A file the system gives no ID can still be the same file, by its
    // final path.
    for (const std::size_t index : guard.moreWithoutId) consider(index);
  } else {
    for (std::size_t index = 0; index < guard.more.size(); ++index) consider(index);
  }
  return earliest < guard.more.size() ? &guard.more[earliest] : nullptr;
}

void holdStream(OutputGuard& guard, FilePart part, platform::Handle stream) {
  platform::FileReach reach;
  if (!platform::reachOfHandle(stream, reach).failed()) holdFile(guard, part, reach);
}

}  // namespace

void startOutputGuard(OutputGuard& guard) {
  guard = OutputGuard{};
  holdStream(guard, FilePart::standardInput, platform::standardInput());
  holdStream(guard, FilePart::standardOutput, platform::standardOutput());
  holdStream(guard, FilePart::standardError, platform::standardError());
}

void holdFile(OutputGuard& guard, FilePart part, const platform::FileReach& reach) {
  if (!mayBeOverwritten(reach)) return;
  if (guard.firstCount < guard.first.size()) {
    guard.first[guard.firstCount++] = HeldFile{part, reach};
    return;
  }
  const std::size_t index = guard.more.size();
  guard.more.push_back(HeldFile{part, reach});
  if (hasId(reach)) {
    guard.moreById.emplace(keyOf(reach), index);
  } else {
    guard.moreWithoutId.push_back(index);
  }
}

FilePart fileOverwritten(const OutputGuard& guard, const platform::FileReach& output) {
  if (!mayBeOverwritten(output)) return FilePart::none;
  const HeldFile* held = firstOfInPlace(guard, output);
  if (held == nullptr) held = firstOfMore(guard, output);
  return held != nullptr ? held->part : FilePart::none;
}

FilePart admitOutput(OutputGuard& guard, const platform::FileReach& output) {
  const FilePart overwritten = fileOverwritten(guard, output);
  if (overwritten == FilePart::none) holdFile(guard, FilePart::output, output);
  return overwritten;
}

platform::FileReach reachOfInput(const std::string& name) {
  if (name != "-") return platform::reachOfName(name.c_str());
  platform::FileReach reach;
  platform::reachOfHandle(platform::standardInput(), reach);
  return reach;
}

bool isStandardOutputsFile(const platform::FileReach& input) {
  platform::FileReach output;
  if (!input.regularFile || platform::reachOfHandle(platform::standardOutput(), output).failed()) {
    return false;
  }
  return output.regularFile && platform::sameRegularFile(output, input);
}

std::string_view refusalWords(FilePart part) {
  switch (part) {
    case FilePart::standardInput: return "is standard input's file";
    case FilePart::standardOutput: return "is standard output's file";
    case FilePart::standardError: return "is standard error's file";
    case FilePart::input: return "is an input file";
    default: return "is another output file";
  }
}

}  // namespace talven
