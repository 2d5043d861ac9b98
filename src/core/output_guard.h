// The one rule about where a program may write: never into a file it reads,
// another file it writes in the same run, or the file that standard input,
// standard output or standard error goes to. Each of those would be lost
// or mixed with what is written. Only regular files, and the files names
// would make, are compared, so the null device, pipes and terminals are
// never refused.
//
// The guard holds the files of a run with the part each plays; an output
// is asked about before it is opened, and once admitted it is held too.
// The first few files are held in place, so a run of a few files takes no
// memory for the guard; past them, looking a file up takes the same time
// however many files are held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace talven {

// The part a held file plays in the run.
enum class FilePart : std::uint8_t {
  none,  // no held file: the output may be written
  standardInput,
  standardOutput,
  standardError,
  input,
  output,
};

struct HeldFile {
  FilePart part = FilePart::none;  // what the file is to the run
  platform::FileReach reach;       // the file
};

inline constexpr std::size_t filesHeldInPlace = 8;

struct OutputGuard {
  std::array<HeldFile, filesHeldInPlace> first;  // the first files held
  std::size_t firstCount = 0;                    // of them, those in use
  std::vector<HeldFile> more;                    // the files held after them, in order
  std::unordered_multimap<std::uint64_t, std::size_t> moreById;  // `more` by file ID
  std::vector<std::size_t> moreWithoutId;  // those of `more` the system gives no ID
};

// Starts a guard that holds the files of the three standard streams.
void startOutputGuard(OutputGuard& guard);

// Holds a file that the run reads, or writes. A new file's reach holds part
// of its name, which must last as long as the guard.
void holdFile(OutputGuard& guard, FilePart part, const platform::FileReach& reach);

// The part of the first held file that `output` is, or none.
FilePart fileOverwritten(const OutputGuard& guard, const platform::FileReach& output);

// Asks about an output and, when it may be written, holds it: a later
// output may not be the same file.
FilePart admitOutput(OutputGuard& guard, const platform::FileReach& output);

// What an input named on a command line reaches: its file, or for "-" the
// file standard input comes from.
platform::FileReach reachOfInput(const std::string& name);

// Whether standard output goes to the file an input reaches (IN >> IN):
// what the program writes there would be added to the file it reads.
bool isStandardOutputsFile(const platform::FileReach& input);

// Why an output is refused, as a program's message says it after the
// output's name: "is an input file".
std::string_view refusalWords(FilePart part);

}  // namespace talven
