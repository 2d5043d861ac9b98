// The guard's answers, the writer's and the drop question, for every
// output in turn.
#include "companion/output_set.h"

#include <string>
#include <unordered_set>

#include "companion/run.h"
#include "companion/whole_file.h"
#include "core/output_guard.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"

namespace talven::companion {

bool outputsMayBeWritten(std::span<const std::string> inputs,
                         std::span<const std::string> outputs) {
  OutputGuard guard;
  startOutputGuard(guard);
  bool admitted = true;
  for (const std::string& input : inputs) {
    const platform::FileReach reach = reachOfInput(input);
    holdFile(guard, FilePart::input, reach);
    if (!isStandardOutputsFile(reach)) continue;
    complain(input, refusalWords(FilePart::standardOutput));
    admitted = false;
  }
  // Names in a folder not made yet reach no file the system can tell of:
  // two outputs there (a chart and a rose of one input) differ by name.
  std::unordered_set<std::string_view> named;
  for (const std::string& output : outputs) {
    const FilePart overwritten = named.insert(output).second
                                     ? admitOutput(guard, platform::reachOfName(output.c_str()))
                                     : FilePart::output;
    if (overwritten != FilePart::none) {
      complain(output, refusalWords(overwritten));
      admitted = false;
      continue;
    }
    const WriteRefusal refusal = wholeFileMayBeWritten(output);
    if (!refusal.failure.failed()) continue;
    admitted = false;
    if (!refusal.noTemporaryFile) {
      complainOf(output, refusal.failure);
      continue;
    }
    complain(output, "no file can be made beside it to take its place: " +
                         std::string(platform::failureReason(refusal.failure)));
  }
  return admitted;
}

bool replacingAllowed(std::span<const std::string> outputs, std::string_view hint) {
  if (!platform::dropLikeStart()) return true;
  for (const std::string& name : outputs) {
    if (platform::pathKind(name.c_str()) == platform::PathKind::file &&
        !platform::askToReplace(name, hint, platform::standardInput(),
                                platform::standardOutput())) {
      return false;
    }
  }
  return true;
}

}  // namespace talven::companion
