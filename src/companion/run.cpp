// The program's name is kept for the run: every message begins with it,
// the one written when memory has run out too, which allocates nothing.
#include "companion/run.h"

#include <new>
#include <span>
#include <string>

#include "core/calendar.h"
#include "core/text_builder.h"
#include "platform/windows_habits.h"
#include "talven_version.h"

namespace talven::companion {
namespace {

// A view, not a copy: runProgram points it at its caller's text, which must outlive every message
// of the run.
std::string_view programName = "talven";

void writeError(std::string_view text) {
  platform::writeAll(platform::standardError(), text.data(), static_cast<long>(text.size()));
}

// Written with no memory to spare: nothing here allocates.
void complainOfMemory() {
  writeError(programName);
  writeError(": out of memory");
  writeError(platform::messageLineEnd());
}

}  // namespace

void writeMessage(std::string_view text) { writeError(platform::withMessageLineEnds(text)); }

void complain(std::string_view name, std::string_view reason) {
  std::string text(programName);
  text += ": ";
  text += shownName(name);
  text += ": ";
  text += reason;
  text += '\n';
  writeMessage(text);
}

void complainOf(std::string_view name, const platform::Failure& failure) {
  complain(name, platform::failureReason(failure));
}

bool passed(std::string_view name, const platform::Failure& failure) {
  if (!failure.failed()) return true;
  // Comes before complainOf because it throws Interrupted when an interrupt broke the call off; in
  // the other order a failure message would already be out.
  stopIfInterruptedBy(failure);
  complainOf(name, failure);
  return false;
}

void ReportOutput::write(std::string& bytes) {
  // After one failed write the later ones are skipped, so the failure is said once. The bytes are
  // cleared even then, and a caller that keeps adding to the same string does not grow it without
  // end.
  if (!failed && !bytes.empty()) {
    failed = !passed("standard output", platform::writeAll(platform::standardOutput(), bytes.data(),
                                                           static_cast<long>(bytes.size())));
  }
  bytes.clear();
}

ParsedOptions readProgramWords(CommandSyntax syntax, int count, const char* const* words,
                               CommandWords& given) {
  std::string version;
  appendParts(version, syntax.program, " ", talvenVersion);
  // `syntax` is this function's own copy, so the caller's table keeps the version line it had.
  syntax.versionLine = version;
  given = readCommandWords(syntax, std::span(words, static_cast<std::size_t>(count)),
                           platform::commandShell());
  ParsedOptions parsed;
  if (given.outcome == CommandOutcome::run) return parsed;
  // Every outcome other than run and wrong counts as answered, which answerOptions sends to
  // standard output with statusFine.
  parsed.outcome =
      given.outcome == CommandOutcome::wrong ? OptionsOutcome::wrong : OptionsOutcome::answered;
  parsed.text = commandAnswer(syntax, given);
  return parsed;
}

namespace {

std::string valueFault(std::string_view name, std::string_view value, std::string_view what) {
  std::string fault;
  appendParts(fault, name, ": '", value, "' is not ", what);
  return fault;
}

}  // namespace

bool readStationAndYears(const OptionWords& station, StationRule stationRule,
                         std::string_view stationWhat, const OptionWords& years,
                         std::string_view yearsWhat, StationAndYears into, std::string& fault) {
  std::int32_t number = 0;
  if (station.given && !stationRule(station.value, number)) {
    fault = valueFault("--station", station.value, stationWhat);
    return false;
  }
  // Stored before the years are read: when the years then fail, the function gives false with the
  // new station already in `into`. The two years are stored together or not at all.
  if (station.given) into.station = number;
  int first = 0;
  int last = 0;
  if (years.given && !parseYears(years.value, first, last)) {
    fault = valueFault("--years", years.value, yearsWhat);
    return false;
  }
  if (years.given) {
    into.firstYear = first;
    into.lastYear = last;
  }
  return true;
}

int answerOptions(const ParsedOptions& parsed) {
  // Any outcome but answered lands here, `run` included, and gives statusFailed; a caller
  // therefore asks only once it knows the outcome is not `run`.
  if (parsed.outcome != OptionsOutcome::answered) {
    writeMessage(parsed.text);
    return statusFailed;
  }
  const std::string shown = platform::withMessageLineEnds(parsed.text);
  const platform::Failure failure =
      platform::writeAll(platform::standardOutput(), shown.data(), static_cast<long>(shown.size()));
  if (!failure.failed()) return statusFine;
  complainOf("standard output", failure);
  return statusFailed;
}

int runProgram(std::string_view program, int wordCount, const char* const* words, RunBody body) {
  // Set first, so that a message from any later step, the out-of-memory one included, bears this
  // name.
  programName = program;
  platform::prepareStandardStreams();
  platform::recordEndingSignals();
  try {
    const int status = body(wordCount, words);
    // An interrupt recorded after the body's own last check still ends the run as interrupted
    // instead of passing for a normal status.
    stopIfInterrupted();
    return status;
  } catch (const std::bad_alloc&) {
    // The body's objects are already destroyed when a handler runs, so its open outputs have been
    // given up and its inputs closed by their destructors. Exceptions of other types are not
    // caught here.
    complainOfMemory();
    return statusFailed;
  } catch (const Interrupted&) {
    // No status follows this call: the function relies on the process ending inside it.
    platform::endAsInterrupted();
  }
}

}  // namespace talven::companion
