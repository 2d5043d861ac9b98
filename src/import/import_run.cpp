// The files of a run: the inputs opened, every output checked against them
// and against the others before anything is read, the outputs written to
// temporaries and put in place only when all are complete, OUTPUT last, so
// that an OUTPUT never stands without its log.
#include "import/import_run.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/output_guard.h"
#include "core/sha256.h"
#include "core/station_choice.h"
#include "core/whole_file.h"
#include "import/archive_input.h"
#include "import/drop_start.h"
#include "import/hour_writing.h"
#include "import/import_log.h"
#include "import/import_options.h"
#include "import/import_passes.h"
#include "import/import_summary.h"
#include "import/interrupt_stop.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"

namespace talven::import {
namespace {

constexpr int statusFit = 0;
constexpr int statusUnfit = 1;
constexpr int statusFailed = 2;

// Messages, help and version end their lines as the system's console
// programs do.
void complain(std::string_view name, std::string_view reason) {
  const std::string text = platform::withMessageLineEnds("talven-import: " + shownName(name) +
                                                         ": " + std::string(reason) + "\n");
  platform::writeAll(platform::standardError(), text.data(), static_cast<long>(text.size()));
}

// Written with no memory to spare: nothing here allocates.
void complainOfMemory() {
  constexpr std::string_view text = "talven-import: out of memory";
  const std::string_view end = platform::messageLineEnd();
  platform::writeAll(platform::standardError(), text.data(), static_cast<long>(text.size()));
  platform::writeAll(platform::standardError(), end.data(), static_cast<long>(end.size()));
}

struct OutputFile {
  std::string name;
  WholeFile whole;
  Sha256 digest;  // of OUTPUT's bytes
};

// The files of the run; whatever is left of them is removed at the end.
struct RunFiles {
  std::vector<ArchiveInput> inputs;
  std::vector<OutputFile> outputs;  // OUTPUT, the log, then the trace and the summary as asked

  ~RunFiles() {
    for (OutputFile& output : outputs) abandonWholeFile(output.whole);
  }
};

bool openInputs(RunFiles& files, const ImportOptions& options) {
  files.inputs.resize(options.inputs.size());
  for (std::size_t index = 0; index < options.inputs.size(); ++index) {
    ArchiveInput& input = files.inputs[index];
    input.name = options.inputs[index];
    std::string reason;
    if (!openArchiveInput(input, reason)) {
      complain(input.name, reason);
      return false;
    }
  }
  return true;
}

// The last word is OUTPUT: an archive there is an input named last by
// mistake (talven-import *.gz), never written over.
bool outputIsAnArchive(const std::string& output) {
  if (platform::pathKind(output.c_str()) != platform::PathKind::file) return false;
  const FileKind kind = kindOfExistingFile(output);
  if (kind != FileKind::gzip && kind != FileKind::archiveLines) return false;
  complain(output, kind == FileKind::gzip
                       ? "is a gzip file: OUTPUT, the last word, is the observation file to write"
                       : "holds archive lines: OUTPUT, the last word, is the observation file to "
                         "write");
  return true;
}

// The core's guard: no output may be an input, another output, or the
// file a standard stream goes to; asked before anything is read.
bool refuseAny(const RunFiles& files, const std::vector<std::string>& names) {
  OutputGuard guard;
  startOutputGuard(guard);
  for (const ArchiveInput& input : files.inputs) {
    holdFile(guard, FilePart::input, reachOfInput(input.name));
  }
  for (const std::string& name : names) {
    const FilePart overwritten = admitOutput(guard, platform::reachOfName(name.c_str()));
    if (overwritten == FilePart::none) continue;
    complain(name, refusalWords(overwritten));
    return true;
  }
  return false;
}

bool openOutputs(RunFiles& files, const std::vector<std::string>& names) {
  files.outputs.resize(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    files.outputs[index].name = names[index];
    const platform::Failure failure = openWholeFile(files.outputs[index].whole, names[index]);
    if (failure.failed()) {
      complain(names[index], platform::failureReason(failure));
      return false;
    }
  }
  return true;
}

std::vector<std::string> outputNames(const ImportOptions& options) {
  std::vector<std::string> names{options.output, options.log};
  if (!options.trace.empty()) names.push_back(options.trace);
  if (!options.summary.empty()) names.push_back(options.summary);
  return names;
}

// The log, the trace and the summary file, then OUTPUT.
bool commitAll(RunFiles& files) {
  std::vector<WholeFile> order;
  std::vector<std::string> names;
  for (std::size_t index = 1; index <= files.outputs.size(); ++index) {
    OutputFile& output = files.outputs[index % files.outputs.size()];
    order.push_back(std::move(output.whole));
    names.push_back(output.name);
    output.whole = WholeFile{};
  }
  platform::Failure failure;
  const std::size_t failed = commitWholeFiles(order, failure);
  if (failed == order.size()) return true;
  stopIfInterruptedBy(failure);
  complain(names[failed], platform::failureReason(failure));
  return false;
}

bool writeStandardOutput(const std::string& text) {
  const platform::Failure failure =
      platform::writeAll(platform::standardOutput(), text.data(), static_cast<long>(text.size()));
  if (failure.failed()) complain("standard output", platform::failureReason(failure));
  return !failure.failed();
}

int answer(const ParsedOptions& parsed) {
  const std::string text = platform::withMessageLineEnds(parsed.text);
  const bool answered = parsed.outcome == OptionsOutcome::answered;
  platform::writeAll(answered ? platform::standardOutput() : platform::standardError(), text.data(),
                     static_cast<long>(text.size()));
  return answered ? statusFit : statusFailed;
}

// The number written: the WBAN number unless the station has none.
bool stationNumber(const ImportOptions& options, const PairTally& pair, std::int32_t& number) {
  if (options.station) {
    number = *options.station;
    return true;
  }
  if (pair.wban != "99999") return parseStationNumber(pair.wban, number);
  complain(options.inputs.front(),
           "the station (USAF " + pair.usaf +
               ") has no WBAN number: give the number to write with --station N");
  return false;
}

Period periodOf(const ImportOptions& options, const PairTally& pair) {
  Period period;
  if (!options.firstYear) {
    period.years = pair.years;
    return period;
  }
  period.chosen = true;
  for (int year = *options.firstYear; year <= *options.lastYear; ++year) {
    period.years[static_cast<std::size_t>(year - firstYear)] = true;
  }
  return period;
}

bool finishOutputs(RunFiles& files) {
  for (OutputFile& output : files.outputs) {
    if (!output.whole.failure.failed()) continue;
    stopIfInterruptedBy(output.whole.failure);
    complain(output.name, platform::failureReason(output.whole.failure));
    return false;
  }
  return true;
}

// A drop on talven-import.exe names files only: the time zone is asked
// at the console, and OUTPUT is NAME.dat beside the first file.
struct DropWords {
  std::vector<std::string> words;
  std::vector<const char*> pointers;
};

bool takeDrop(int& wordCount, const char* const*& words, DropWords& drop) {
  if (!platform::dropLikeStart()) return true;
  const std::vector<std::string_view> given(words, words + wordCount);
  if (!isDropOfFiles(given)) return true;
  const std::optional<std::string> zone =
      askForTimeZone(platform::standardInput(), platform::standardOutput());
  if (!zone) return false;
  drop.words = dropWords(given, *zone);
  for (const std::string& word : drop.words) drop.pointers.push_back(word.c_str());
  wordCount = static_cast<int>(drop.pointers.size());
  words = drop.pointers.data();
  return true;
}

// After a drop-like start an existing output is replaced only when the
// person says so, before anything is read.
bool replacingAllowed(const std::vector<std::string>& names) {
  if (!platform::dropLikeStart()) return true;
  for (const std::string& name : names) {
    if (platform::pathKind(name.c_str()) == platform::PathKind::file &&
        !platform::askToReplace(name, {}, platform::standardInput(), platform::standardOutput())) {
      return false;
    }
  }
  return true;
}

int importWithOptions(int wordCount, const char* const* words) {
  DropWords drop;
  if (!takeDrop(wordCount, words, drop)) return statusFailed;
  ImportOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) return answer(parsed);

  RunFiles files;
  const std::vector<std::string> names = outputNames(options);
  if (outputIsAnArchive(options.output) || !openInputs(files, options) || refuseAny(files, names) ||
      !replacingAllowed(names) || !openOutputs(files, names)) {
    return statusFailed;
  }
  OutputFile& output = files.outputs[0];
  OutputFile& log = files.outputs[1];
  writeWholeFile(log.whole, logHeader);

  ImportReading reading;
  reading.options = &options;
  reading.inputs = &files.inputs;
  std::string rows;
  reading.unreadable = [&](const LogRow& row) {
    appendLogRow(row, rows);
    if (rows.size() < 65536) return;
    writeWholeFile(log.whole, rows);
    rows.clear();
  };
  std::string failedInput;
  std::string reason;
  if (!readInputs(reading, failedInput, reason)) {
    stopIfInterrupted();
    complain(failedInput, reason);
    return statusFailed;
  }
  writeWholeFile(log.whole, rows);
  const PairTally& pair = reading.pairs[reading.placedPair];
  std::int32_t station = 0;
  if (!stationNumber(options, pair, station)) return statusFailed;
  const Period period = periodOf(options, pair);

  HourSinks sinks;
  sinks.output = [&output](std::string_view bytes) {
    output.digest.add(bytes);
    writeWholeFile(output.whole, bytes);
  };
  sinks.log = [&log](std::string_view bytes) { writeWholeFile(log.whole, bytes); };
  if (!options.trace.empty()) {
    sinks.trace = [&files](std::string_view bytes) {
      writeWholeFile(files.outputs[2].whole, bytes);
    };
  }
  WrittenHours written;
  writeHours(reading, period, station, sinks, written);
  if (written.hours == 0) {
    complain(options.output, "no hour of the period has a report: nothing written");
    return statusFailed;
  }
  if (!finishOutputs(files)) return statusFailed;

  ImportSummary summary;
  summary.optionsText = optionsInEffect(options, station);
  for (const ArchiveInput& input : files.inputs)
    summary.inputs.emplace_back(input.name, input.digestText);
  summary.output = options.output;
  summary.outputDigest = output.digest.finishAsHex();
  summary.log = options.log;
  summary.trace = options.trace;
  summary.station = &pair;
  summary.stationNumber = station;
  summary.utc = options.zoneText.empty();
  summary.zoneMinutes = options.zoneMinutes;
  summary.period = period;
  summary.reading = &reading;
  summary.written = &written;
  summary.threshold = options.threshold;
  std::string text;
  appendSummary(summary, text);
  if (!options.summary.empty()) writeWholeFile(files.outputs.back().whole, text);
  if (!writeStandardOutput(text) || !finishOutputs(files) || !commitAll(files)) {
    return statusFailed;
  }
  return everyQuarterMeets(summary) ? statusFit : statusUnfit;
}

}  // namespace

int runImport(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  platform::recordInterrupts();
  try {
    const int status = importWithOptions(wordCount, words);
    stopIfInterrupted();
    return status;
  } catch (const std::bad_alloc&) {
    complainOfMemory();
    return statusFailed;
  } catch (const Interrupted&) {
    platform::endAsInterrupted();
  }
}

}  // namespace talven::import
