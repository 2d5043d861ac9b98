// The files of a run: the inputs opened, every output checked against them
// and against the others before anything is read, the outputs written to
// temporaries and put in place only when all are complete, OUTPUT last, so
// that an OUTPUT never stands without its log.
#include "import/import_run.h"

#include <optional>
#include <string>
#include <vector>

#include "companion/output_file.h"
#include "companion/output_set.h"
#include "companion/run.h"
#include "core/file_kind.h"
#include "import/archive_input.h"
#include "import/drop_start.h"
#include "import/hour_writing.h"
#include "import/import_log.h"
#include "import/import_options.h"
#include "import/import_passes.h"
#include "import/import_summary.h"
#include "platform/platform.h"

namespace talven::import {
namespace {

using companion::complain;
using companion::OutputFile;
using companion::passed;
using companion::statusFailed;

// The files of the run; whatever is left of them is removed at the end.
struct RunFiles {
  std::vector<ArchiveInput> inputs;
  std::vector<OutputFile> outputs;  // OUTPUT, the log, then the trace and the summary as asked
  const companion::OutputsAbandoned abandoned{outputs};
};

bool openInputs(RunFiles& files, const ImportOptions& options) {
  files.inputs.resize(options.inputs.size());
  for (std::size_t index = 0; index < options.inputs.size(); ++index) {
    if (!openedArchiveInput(files.inputs[index], options.inputs[index])) return false;
  }
  return true;
}

bool prepareInputs(RunFiles& files) {
  for (ArchiveInput& input : files.inputs) {
    if (!preparedToRead(input)) return false;
  }
  return true;
}

// The last word is OUTPUT: an archive there is an input named last by
// mistake (talven-import *.gz), never written over.
bool outputIsAnArchive(const std::string& output) {
  if (platform::pathKind(output.c_str()) != platform::PathKind::file) return false;
  const FileKind kind = kindOfExistingFile(output);
  if (kind != FileKind::gzip && kind != FileKind::surfaceArchive) return false;
  complain(output, kind == FileKind::gzip
                       ? "is a gzip file: OUTPUT, the last word, is the observation file to write"
                       : "holds archive lines: OUTPUT, the last word, is the observation file to "
                         "write");
  return true;
}

std::vector<std::string> outputNames(const ImportOptions& options) {
  std::vector<std::string> names{options.output, options.log};
  if (!options.trace.empty()) names.push_back(options.trace);
  if (!options.summary.empty()) names.push_back(options.summary);
  return names;
}

bool finish(OutputFile& output) {
  return finishOutputFile(output) || passed(output.name, output.failure);
}

// The log, the trace and the summary file, then OUTPUT.
bool commitAll(RunFiles& files) {
  std::vector<OutputFile*> order;
  for (std::size_t index = 1; index <= files.outputs.size(); ++index) {
    order.push_back(&files.outputs[index % files.outputs.size()]);
  }
  const std::size_t failed = companion::commitOutputFiles(order);
  return failed == order.size() || passed(order[failed]->name, order[failed]->failure);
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

// The summary file, when asked for, is written whole before the summary is
// shown: a summary file that cannot be written leaves nothing on the
// screen of a run that then fails.
bool writeSummaries(RunFiles& files, const ImportOptions& options, std::string text) {
  if (!options.summary.empty()) {
    OutputFile& summary = files.outputs.back();
    writeOutput(summary, text);
    if (!finish(summary)) return false;
  }
  companion::ReportOutput shown;
  shown.write(text);
  return !shown.failed;
}

ImportSummary summaryOf(const ImportOptions& options, const RunFiles& files,
                        const ImportReading& reading, const PairTally& pair, std::int32_t station,
                        const Period& period, const WrittenHours& written) {
  ImportSummary summary;
  summary.optionsText = optionsInEffect(options, station);
  for (const ArchiveInput& input : files.inputs) {
    summary.inputs.emplace_back(nameOf(input), input.digestText);
  }
  summary.output = options.output;
  summary.outputDigest = files.outputs[0].digestText;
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
  return summary;
}

int importWithOptions(int wordCount, const char* const* words) {
  DropWords drop;
  if (!takeDrop(wordCount, words, drop)) return statusFailed;
  ImportOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) return companion::answerOptions(parsed);

  RunFiles files;
  const std::vector<std::string> names = outputNames(options);
  if (outputIsAnArchive(options.output) || !openInputs(files, options) ||
      !companion::outputsMayBeWritten(options.inputs, names) ||
      !companion::replacingAllowed(names, {}) ||
      !companion::openOutputFiles(files.outputs, names) || !prepareInputs(files)) {
    return statusFailed;
  }
  OutputFile& output = files.outputs[0];
  OutputFile& log = files.outputs[1];
  writeOutput(log, logHeader);

  ImportReading reading;
  reading.options = &options;
  reading.inputs = &files.inputs;
  reading.unreadable = [&log](const LogRow& row) {
    appendLogRow(row, log.buffer);
    companion::writeIfFull(log);
  };
  std::string failedInput;
  std::string reason;
  if (!readInputs(reading, failedInput, reason)) {
    // A read an interrupt broke off says nothing.
    companion::stopIfInterrupted();
    complain(failedInput, reason);
    return statusFailed;
  }
  const PairTally& pair = reading.pairs[reading.placedPair];
  std::int32_t station = 0;
  if (!stationNumber(options, pair, station)) return statusFailed;
  const Period period = periodOf(options, pair);

  HourSinks sinks;
  sinks.output = [&output](std::string_view bytes) { writeOutput(output, bytes); };
  sinks.log = [&log](std::string_view bytes) { writeOutput(log, bytes); };
  if (!options.trace.empty()) {
    sinks.trace = [&files](std::string_view bytes) { writeOutput(files.outputs[2], bytes); };
  }
  WrittenHours written;
  writeHours(reading, period, station, sinks, written);
  if (written.hours == 0) {
    complain(options.output, "no hour of the period has a report: nothing written");
    return statusFailed;
  }
  // OUTPUT and the log are complete before the summary, which names
  // OUTPUT's digest.
  if (!finish(output) || !finish(log)) return statusFailed;
  const ImportSummary summary = summaryOf(options, files, reading, pair, station, period, written);
  std::string text;
  appendSummary(summary, text);
  if (!writeSummaries(files, options, std::move(text)) || !commitAll(files)) return statusFailed;
  return everyQuarterMeets(summary) ? companion::statusFine : companion::statusUnfit;
}

}  // namespace

int runImport(int wordCount, const char* const* words) {
  return companion::runProgram("talven-import", wordCount, words, importWithOptions);
}

}  // namespace talven::import
