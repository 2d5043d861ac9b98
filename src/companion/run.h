// The course of a run of a companion program (talven-check, talven-fill):
// the standard streams prepared, interrupts recorded, every message in the
// form "PROGRAM: NAME: reason", and the end. The companions have no error
// stop: each step hands back whether it went well, and the run's status
// is returned through runProgram, which also ends a run that ran out of
// memory or was interrupted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/command_options.h"
#include "platform/platform.h"

namespace talven::companion {

// The exit statuses: every file fit, a file unfit, a file or an option
// that could not be taken.
inline constexpr int statusFine = 0;
inline constexpr int statusUnfit = 1;
inline constexpr int statusFailed = 2;

// An interrupt ends the run between two lines, two hours, two files or two
// outputs: thrown there, it gives up on the way out every output still open
// (its earlier file left as it was) and closes every input; runProgram
// then ends the process as the interrupt would have ended it.
struct Interrupted {};

inline void stopIfInterrupted() {
  if (platform::interruptRecorded()) throw Interrupted{};
}

// A call that an interrupt broke off ends the run without a word.
inline void stopIfInterruptedBy(const platform::Failure& failure) {
  if (failure.kind == platform::FailureKind::interrupted) throw Interrupted{};
}

// Text on standard error, its lines ended as the system's console programs
// end them.
void writeMessage(std::string_view text);

// "PROGRAM: NAME: reason" on standard error, NAME in its shown form.
void complain(std::string_view name, std::string_view reason);
void complainOf(std::string_view name, const platform::Failure& failure);

// Whether a call went well; when it failed, the run ends if an interrupt
// broke it off, and else the failure is said under `name`.
bool passed(std::string_view name, const platform::Failure& failure);

// Standard output; a failed write is said, remembered, and ends the run's
// output.
struct ReportOutput {
  bool failed = false;

  // Writes the bytes, which it leaves empty.
  void write(std::string& bytes);
};

// What a program's options asked for: the run, or an answer in place of it.
enum class OptionsOutcome { run, answered, wrong };

struct ParsedOptions {
  OptionsOutcome outcome = OptionsOutcome::run;
  std::string text;  // the help or version text, or the message; lines end in LF
};

// The help or the version on standard output (a failure to write it said),
// or the wrong words' message on standard error; the run's status.
int answerOptions(const ParsedOptions& parsed);

// The words after the program's name read against its table: `given`
// holds them, and the outcome is `run` unless they asked for the help or
// the version, or were wrong, whose text it then holds. The version line
// is the program's name and talven's version.
ParsedOptions readProgramWords(CommandSyntax syntax, int count, const char* const* words,
                               CommandWords& given);

// The station and the years a companion is given, --station N and
// --years A-B, each read when given: the station by `stationRule`, the
// years by the calendar's. False, with "--station: 'VALUE' is not WHAT"
// (or --years') in `fault`, when one does not read.
struct StationAndYears {
  std::optional<std::int32_t>& station;
  std::optional<int>& firstYear;
  std::optional<int>& lastYear;
};
using StationRule = bool (*)(std::string_view text, std::int32_t& station);
bool readStationAndYears(const OptionWords& station, StationRule stationRule,
                         std::string_view stationWhat, const OptionWords& years,
                         std::string_view yearsWhat, StationAndYears into, std::string& fault);

// Runs `body` over the words after the program's name as `program` (the
// name every message begins with) and gives its status.
using RunBody = int (*)(int wordCount, const char* const* words);
int runProgram(std::string_view program, int wordCount, const char* const* words, RunBody body);

}  // namespace talven::companion
