// The files of a run: the input opened, every output checked against it
// and against the others before anything is read, the outputs written to
// temporaries and renamed over their targets only when all are complete,
// the log first, so that an OUTPUT never stands without its log.
#include "fill/fill_run.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/output_guard.h"
#include "core/whole_file.h"
#include "fill/block_relay.h"
#include "fill/fill_log.h"
#include "fill/fill_options.h"
#include "fill/fill_passes.h"
#include "fill/fill_report.h"
#include "fill/input_file.h"
#include "fill/interrupt_stop.h"
#include "fill/output_file.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"

namespace talven::fill {
namespace {

constexpr int statusFit = 0;
constexpr int statusUnfit = 1;
constexpr int statusFailed = 2;

// Messages, help and version end their lines as the system's console
// programs do.
void complain(std::string_view name, std::string_view reason) {
  const std::string text = platform::withMessageLineEnds("talven-fill: " + shownName(name) + ": " +
                                                         std::string(reason) + "\n");
  platform::writeAll(platform::standardError(), text.data(), static_cast<long>(text.size()));
}

// Every file of the run; whatever is left of them is removed at the end.
struct RunFiles {
  InputFile input;
  platform::Handle spool = platform::noHandle;  // a scratch file holding a stream's bytes
  std::vector<OutputFile> outputs;              // OUTPUT, the log, the summary file if asked

  ~RunFiles() {
    for (OutputFile& output : outputs) abandonWholeFile(output.whole);
    closeInput(input);
    if (spool != platform::noHandle) platform::closeHandle(spool);
  }
};

// The core's guard: no output may be the input, another output, or the
// file a standard stream goes to; asked before anything is read.
bool refuseAny(const RunFiles& files, const std::vector<std::string>& names) {
  OutputGuard guard;
  startOutputGuard(guard);
  holdFile(guard, FilePart::input, reachOfInput(files.input.name));
  for (const std::string& name : names) {
    const FilePart overwritten = admitOutput(guard, platform::reachOfName(name.c_str()));
    if (overwritten == FilePart::none) continue;
    complain(name, refusalWords(overwritten));
    return true;
  }
  return false;
}

// A drop of files on talven-fill.exe names them in an order Windows chose,
// the second of them taken for OUTPUT: an existing output is replaced only
// when the person says so, before anything is read. A file dropped alone
// has its OUTPUT made of its name: no order of words to explain then.
constexpr std::string_view dropHint =
    "talven-fill takes the input first, then the output: in cmd, talven-fill.exe IN.dat OUT.dat";

bool replacingAllowed(const FillOptions& options, const std::vector<std::string>& names) {
  if (!platform::dropLikeStart()) return true;
  const std::string_view hint = options.outputMade ? std::string_view() : dropHint;
  for (const std::string& name : names) {
    if (platform::pathKind(name.c_str()) == platform::PathKind::file &&
        !platform::askToReplace(name, hint, platform::standardInput(),
                                platform::standardOutput())) {
      return false;
    }
  }
  return true;
}

bool openOutputs(RunFiles& files, const std::vector<std::string>& names) {
  files.outputs.resize(names.size());
  files.outputs[0].digested = true;
  for (std::size_t index = 0; index < names.size(); ++index) {
    std::string reason;
    if (!openOutput(files.outputs[index], names[index], reason)) {
      complain(names[index], reason);
      return false;
    }
  }
  return true;
}

// A stream (standard input, a pipe) is copied to a scratch file first, to
// be read again in each pass.
bool prepare(RunFiles& files) {
  std::string reason;
  if (needsSpool(files.input)) {
    const platform::Failure failure = platform::openScratchFile(files.spool);
    if (failure.failed()) {
      complain("a scratch file for the input", platform::failureReason(failure));
      return false;
    }
  }
  if (!prepareInput(files.input, files.spool, reason)) {
    stopIfInterrupted();
    complain(files.input.name, reason);
    return false;
  }
  return true;
}

bool finish(OutputFile& output) {
  std::string reason;
  if (finishOutput(output, reason)) return true;
  stopIfInterruptedBy(output.whole.failure);
  complain(output.name, reason);
  return false;
}

bool finishAll(RunFiles& files) {
  for (OutputFile& output : files.outputs) {
    if (!finish(output)) return false;
  }
  return true;
}

bool writeStandardOutput(const std::string& text) {
  const platform::Failure failure =
      platform::writeAll(platform::standardOutput(), text.data(), static_cast<long>(text.size()));
  if (failure.failed()) complain("standard output", platform::failureReason(failure));
  return !failure.failed();
}

// The log first, then the summary file, then OUTPUT: an OUTPUT never stands
// without the log of how it came to be.
bool commitAll(RunFiles& files) {
  std::vector<WholeFile> order;
  std::vector<std::string> names;
  for (std::size_t index : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
    if (index >= files.outputs.size()) continue;
    order.push_back(std::move(files.outputs[index].whole));
    names.push_back(files.outputs[index].name);
    files.outputs[index].whole = WholeFile{};
  }
  platform::Failure failure;
  const std::size_t failed = commitWholeFiles(order, failure);
  if (failed == order.size()) return true;
  stopIfInterruptedBy(failure);
  complain(names[failed], platform::failureReason(failure));
  return false;
}

int answer(const ParsedOptions& parsed) {
  const std::string text = platform::withMessageLineEnds(parsed.text);
  const bool answered = parsed.outcome == OptionsOutcome::answered;
  platform::writeAll(answered ? platform::standardOutput() : platform::standardError(), text.data(),
                     static_cast<long>(text.size()));
  return answered ? statusFit : statusFailed;
}

int fillWithOptions(int wordCount, const char* const* words) {
  FillOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) return answer(parsed);

  RunFiles files;
  files.input.name = options.input;
  std::string reason;
  if (!openInput(files.input, reason)) {
    complain(options.input, reason);
    return statusFailed;
  }
  std::vector<std::string> names{options.output, options.log};
  if (!options.summary.empty()) names.push_back(options.summary);
  if (refuseAny(files, names) || !replacingAllowed(options, names) || !openOutputs(files, names) ||
      !prepare(files)) {
    return statusFailed;
  }

  const RepairTablesHandle tables = allocateRepairTables();
  HourTable table;
  if (!tables || !allocateHourTable(table)) {
    complain("memory", "out of memory");
    return statusFailed;
  }
  FillWork work;
  work.options = &options;
  work.input = &files.input;
  work.tables = tables.get();
  work.table = &table;
  work.output = &files.outputs[0];
  work.log = &files.outputs[1];
  FillReport& report = work.report;
  BlockRelay inputDigest;
  work.inputDigest = &inputDigest;
  if (!fillFile(work, reason)) {
    // A read an interrupt broke off says nothing.
    stopIfInterrupted();
    complain(options.input, reason);
    return statusFailed;
  }
  report.inputDigest = inputDigest.finishAsHex();
  report.optionsText = optionsInEffect(
      options, report.stationKnown ? std::optional<std::int32_t>(report.station) : std::nullopt);
  report.input = options.input;
  report.output = options.output;
  report.log = options.log;
  // OUTPUT and the log are complete before the summary, which names
  // OUTPUT's digest.
  if (!finish(files.outputs[0]) || !finish(files.outputs[1])) return statusFailed;
  report.outputDigest = files.outputs[0].digestText;
  bool shown = true;
  writeSummary(report, table, [&](std::string& block) {
    if (files.outputs.size() > 2) writeOutput(files.outputs[2], block);
    shown = shown && writeStandardOutput(block);
    block.clear();
  });
  if (!shown || !finishAll(files) || !commitAll(files)) return statusFailed;
  return fitBeforeSubstitution(report) ? statusFit : statusUnfit;
}

}  // namespace

int runFill(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  platform::recordInterrupts();
  try {
    const int status = fillWithOptions(wordCount, words);
    stopIfInterrupted();
    return status;
  } catch (const std::bad_alloc&) {
    complain("memory", "out of memory");
    return statusFailed;
  } catch (const Interrupted&) {
    platform::endAsInterrupted();
  }
}

}  // namespace talven::fill
