// Reading each file once, writing its report (or CSV rows) and its chart.
//
// Every chart's name is held against the run's inputs, the other charts and
// the standard streams' files before the first input is read, so a refused
// name leaves every file as it was; each chart is then written whole or
// not at all.
#include "check/check_run.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "check/file_check.h"
#include "check/findings.h"
#include "check/options.h"
#include "check/report_text.h"
#include "check/rules_adapter.h"
#include "check/svg_chart.h"
#include "core/output_guard.h"
#include "core/station_choice.h"
#include "core/whole_file.h"
#include "platform/platform.h"

namespace talven::check {
namespace {

// Messages, help and version end their lines as the system's console
// programs do: CR LF where cmd is the shell, LF elsewhere.
std::string_view messageLineEnd() {
  return platform::commandShell() == platform::CommandShell::windowsCmd ? "\r\n" : "\n";
}

constexpr int spoolBlock = 65536;

constexpr int statusFine = 0;
constexpr int statusUnfit = 1;
constexpr int statusFailed = 2;

std::string withMessageLineEnds(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') {
      converted += messageLineEnd();
    } else {
      converted += c;
    }
  }
  return converted;
}

void writeMessage(std::string_view text) {
  const std::string shown = withMessageLineEnds(text);
  platform::writeAll(platform::standardError(), shown.data(), static_cast<long>(shown.size()));
}

void complain(std::string_view name, std::string_view reason) {
  std::string text = "talven-check: ";
  text += shownName(name);
  text += ": ";
  text += reason;
  text += '\n';
  writeMessage(text);
}

// Written with no memory to spare: nothing here allocates.
void complainOfMemory() {
  constexpr std::string_view text = "talven-check: out of memory";
  const std::string_view end = messageLineEnd();
  platform::writeAll(platform::standardError(), text.data(), static_cast<long>(text.size()));
  platform::writeAll(platform::standardError(), end.data(), static_cast<long>(end.size()));
}

// Standard output; a failed write is remembered and ends the run's output.
struct ReportOutput {
  bool failed = false;

  void write(std::string& bytes) {
    if (!failed && !bytes.empty()) {
      const platform::Failure failure = platform::writeAll(platform::standardOutput(), bytes.data(),
                                                           static_cast<long>(bytes.size()));
      if (failure.failed()) {
        failed = true;
        complain("standard output", platform::failureReason(failure));
      }
    }
    bytes.clear();
  }
};

// Where each file's chart goes: PATH itself for one input, else a folder.
struct ChartPlan {
  std::filesystem::path folder;
  bool intoFolder = false;
  std::vector<std::string> names;  // the chart of each input, in the inputs' order
};

std::filesystem::path pathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The names given so far, and for each base name the number to try next:
// a base name goes on from where it stopped, so that many inputs of one
// base name are numbered in linear time.
struct ChartNames {
  std::unordered_set<std::string> used;
  std::unordered_map<std::string, int> nextNumber;
};

// BASENAME.svg, with -2, -3, ... after a base name already used.
std::string uniqueChartName(ChartNames& names, std::string_view input) {
  std::string base = input == "-" ? "stdin" : utf8Of(pathOf(input).stem());
  if (base.empty()) base = "chart";
  std::string name = base;
  int& number = names.nextNumber.try_emplace(base, 2).first->second;
  while (names.used.contains(name)) name = base + "-" + std::to_string(number++);
  names.used.insert(name);
  return name + ".svg";
}

void planCharts(const CheckOptions& options, ChartPlan& plan) {
  if (options.chart.empty()) return;
  std::error_code error;
  const std::filesystem::path path = pathOf(options.chart);
  plan.intoFolder = options.files.size() > 1 || std::filesystem::is_directory(path, error);
  if (!plan.intoFolder) {
    plan.names.push_back(options.chart);
    return;
  }
  plan.folder = path;
  ChartNames names;
  for (const std::string& input : options.files) {
    plan.names.push_back(utf8Of(plan.folder / pathOf(uniqueChartName(names, input))));
  }
}

bool makeChartFolder(const CheckOptions& options, const ChartPlan& plan) {
  if (!plan.intoFolder) return true;
  std::error_code error;
  std::filesystem::create_directories(plan.folder, error);
  if (error || !std::filesystem::is_directory(plan.folder, error)) {
    complain(options.chart, error ? error.message() : "not a folder");
    return false;
  }
  return true;
}

std::string_view refusal(FilePart part) {
  switch (part) {
    case FilePart::standardInput: return "is standard input's file";
    case FilePart::standardOutput: return "is standard output's file";
    case FilePart::standardError: return "is standard error's file";
    case FilePart::input: return "is an input file";
    default: return "is another output file";
  }
}

platform::FileReach inputReach(const std::string& name) {
  if (name != "-") return platform::reachOfName(name.c_str());
  platform::FileReach reach;
  platform::reachOfHandle(platform::standardInput(), reach);
  return reach;
}

// Every file the run writes (the findings list, then the charts) held
// against the inputs, the outputs before it and the standard streams'
// files; false, with a message for each, when one is refused.
bool outputsMayBeWritten(const CheckOptions& options, const ChartPlan& plan) {
  OutputGuard guard;
  startOutputGuard(guard);
  for (const std::string& input : options.files) {
    holdFile(guard, FilePart::input, inputReach(input));
  }
  std::vector<std::string> outputs;
  if (!options.findings.empty()) outputs.push_back(options.findings);
  outputs.insert(outputs.end(), plan.names.begin(), plan.names.end());
  bool admitted = true;
  for (const std::string& output : outputs) {
    const FilePart overwritten = admitOutput(guard, platform::reachOfName(output.c_str()));
    if (overwritten == FilePart::none) continue;
    complain(output, refusal(overwritten));
    admitted = false;
  }
  return admitted;
}

bool writeChart(const std::string& name, const std::string& bytes) {
  WholeFile file;
  platform::Failure failure = openWholeFile(file, name);
  if (!failure.failed()) {
    writeWholeFile(file, bytes);
    failure = commitWholeFile(file);
  }
  if (failure.failed()) complain(name, platform::failureReason(failure));
  return !failure.failed();
}

// An input as both passes read it: a file on a disk is read again from
// where the first pass began; any other stream (standard input from a pipe
// or a terminal, a named pipe) is first copied whole into a scratch file.
struct Input {
  platform::Handle handle = platform::noHandle;
  bool opened = false;  // closed at the end: not standard input itself
  std::int64_t start = 0;
};

void closeInput(Input& input) {
  if (input.opened) platform::closeHandle(input.handle);
  input = Input{};
}

// Copies the stream into a scratch file and leaves `input` reading it from
// its start.
platform::Failure spoolStream(platform::Handle stream, Input& input) {
  platform::Handle scratch = platform::noHandle;
  platform::Failure failure = platform::openScratchFile(scratch);
  if (failure.failed()) return failure;
  const auto buffer = std::make_unique<char[]>(spoolBlock);
  int count = 0;
  while (!(failure = platform::readSome(stream, buffer.get(), spoolBlock, count)).failed() &&
         count > 0) {
    failure = platform::writeAll(scratch, buffer.get(), count);
    if (failure.failed()) break;
  }
  if (!failure.failed()) failure = platform::moveToPosition(scratch, 0);
  if (failure.failed()) {
    platform::closeHandle(scratch);
    return failure;
  }
  input.handle = scratch;
  input.start = 0;
  return {};
}

// Opens the named file (or takes standard input) for two passes; false,
// with the message written, when it cannot be.
bool openInput(const std::string& name, Input& input) {
  platform::Handle stream = platform::standardInput();
  const bool named = name != "-";
  if (named) {
    const platform::Failure failure = platform::openForReading(name.c_str(), stream);
    if (failure.failed()) {
      complain(name, platform::failureReason(failure));
      return false;
    }
  }
  input = Input{stream, named, 0};
  if (platform::isRegularFile(stream) && !platform::filePosition(stream, input.start).failed()) {
    return true;
  }
  Input spooled;
  const platform::Failure failure = spoolStream(stream, spooled);
  closeInput(input);
  if (failure.failed()) {
    complain(name, std::string(platform::failureReason(failure)) +
                       " (while copying it to a temporary file, to read it twice)");
    return false;
  }
  input = Input{spooled.handle, true, 0};
  return true;
}

// One pass over the input's lines, each given to `take` with its number;
// false, with the message written, when a read fails.
template <typename Take>
bool readLines(const std::string& name, Input& input, LineSource& source, Take take) {
  platform::Failure moved = platform::moveToPosition(input.handle, input.start);
  if (moved.failed()) {
    complain(name, platform::failureReason(moved));
    return false;
  }
  startLineSource(source, input.handle);
  std::string_view characters;
  RuleFailure reason;
  LineOutcome outcome;
  while ((outcome = nextLine(source, characters, reason)) == LineOutcome::line) {
    take(characters, source.linesRead);
  }
  if (outcome == LineOutcome::failed) {
    complain(name, reason.words());
    return false;
  }
  return true;
}

// The station the file is judged for: the one given, or the one with the
// most records; with the reading of its hours.
JudgedStation judgedStation(const CheckOptions& options, const StationTally& tally) {
  const std::optional<std::int32_t> chosen =
      options.stationGiven ? std::optional<std::int32_t>(options.station) : tally.chosen();
  if (!chosen) return {};
  return {true, *chosen, tally.conventionOf(*chosen)};
}

// What the files of a run share: the options, the tables, the line of
// hours, the line source and the report being written.
struct CheckRun {
  const CheckOptions& options;
  const ChartPlan& charts;
  const CheckSettings settings;
  const FieldJudge& judge;
  std::uint8_t* hours;
  LineSource& source;
  FindingsOutput* findings;  // the findings list, when one is written
  ReportOutput output;
  std::string report;  // written to the output after each file
  bool firstReport = true;
};

// The input is closed, and the line of hours left clear for the next
// file, however the check of this one ends, out of memory included.
struct InputClosed {
  Input& input;
  ~InputClosed() { closeInput(input); }
};
struct HoursCleared {
  FileCheck& check;
  ~HoursCleared() { clearHours(check); }
};

// Both passes over the named file, which the check calls `shown`; false,
// with the message written, when it cannot be read.
bool checkWholeFile(CheckRun& run, const std::string& name, std::string_view shown,
                    FileCheck& check) {
  Input input;
  if (!openInput(name, input)) return false;
  const InputClosed closed{input};
  const auto pass = std::make_unique<StationPass>();
  if (!readLines(name, input, run.source, [&pass](std::string_view characters, std::int64_t) {
        tallyLine(*pass, characters);
      })) {
    return false;
  }
  startFileCheck(check, shown, run.settings, judgedStation(run.options, pass->tally), run.judge,
                 run.hours);
  check.findings = run.findings;
  return readLines(name, input, run.source,
                   [&check](std::string_view characters, std::int64_t line) {
                     checkLine(check, characters, line);
                   });
}

bool fileIsFit(const FileCheck& check, const Threshold& threshold) {
  return expandsCleanly(check) && inSequence(check) && everyPeriodMeets(check, threshold);
}

// Checks one file into the run's report and writes its chart; gives the
// file's own exit status.
int checkFile(CheckRun& run, std::size_t index) {
  const std::string& name = run.options.files[index];
  const std::string shown = shownName(name);
  FileCheck check;
  const HoursCleared cleared{check};
  if (!checkWholeFile(run, name, shown, check)) {
    if (run.options.csv) appendCsvRowOfNoHours(shown, run.report);
    return statusFailed;
  }
  finishFileCheck(check);
  if (run.options.csv) appendCsvRows(check, run.options.threshold, run.report);
  int status = fileIsFit(check, run.options.threshold) ? statusFine : statusUnfit;
  if (!run.options.csv) {
    if (!run.firstReport) run.report += reportLineEnd;
    const platform::Failure spooled =
        appendTextReport(check, run.options.threshold, run.report,
                         [&run](std::string& text) { run.output.write(text); });
    if (spooled.failed()) {
      complain(name, "the entries of --all past the first " + std::to_string(listedEntries) +
                         " could not be kept: " + std::string(platform::failureReason(spooled)));
      status = statusFailed;
    }
    run.firstReport = false;
  }
  run.output.write(run.report);
  if (!run.charts.names.empty()) {
    std::string chart;
    appendChart(check, run.options.threshold, chart);
    if (!writeChart(run.charts.names[index], chart)) status = statusFailed;
  }
  return status;
}

// A failed file is failed whatever comes after; an unfit one only counts
// while no file has failed.
int worse(int status, int fileStatus) {
  if (status == statusFailed || fileStatus == statusFailed) return statusFailed;
  return status == statusUnfit || fileStatus == statusUnfit ? statusUnfit : statusFine;
}

// The findings list's temporary file is removed however the run ends,
// unless it was put in place.
struct FindingsAbandoned {
  FindingsOutput& findings;
  ~FindingsAbandoned() { abandonWholeFile(findings.file); }
};

int checkEveryFile(const CheckOptions& options, const ChartPlan& charts) {
  FindingsOutput findings;
  const FindingsAbandoned abandoned{findings};
  if (!options.findings.empty() && !openFindings(options.findings, findings)) {
    complain(options.findings, platform::failureReason(findingsFailure(findings)));
    return statusFailed;
  }
  FindingsOutput* const findingsList = options.findings.empty() ? nullptr : &findings;
  const auto judge = std::make_unique<FieldJudge>();
  prepareFieldJudge(*judge);
  // Zeroed by the system page by page as the hours are first marked, so
  // a file of a few years keeps only a few pages of it in memory.
  const std::unique_ptr<std::uint8_t, void (*)(void*)> hours(
      static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)), std::free);
  if (!hours) throw std::bad_alloc();
  const auto source = std::make_unique<LineSource>();
  const CheckSettings settings{options.all, options.monthly, options.counts, options.firstYear,
                               options.lastYear};
  CheckRun run{options, charts, settings, *judge, hours.get(), *source, findingsList, {}, {}, true};
  if (options.csv) appendCsvHeader(settings, run.report);
  int status = statusFine;
  for (std::size_t index = 0; index < options.files.size(); ++index) {
    const std::size_t reportLength = run.report.size();
    try {
      status = worse(status, checkFile(run, index));
    } catch (const std::bad_alloc&) {
      // The file's check has given its memory back: the next file may fit.
      // What of the file's report was not yet written is dropped.
      if (run.report.size() > reportLength) run.report.resize(reportLength);
      if (options.csv) appendCsvRowOfNoHours(shownName(options.files[index]), run.report);
      complain(options.files[index], "out of memory");
      status = statusFailed;
    }
    run.output.write(run.report);
  }
  run.output.write(run.report);
  if (findingsList != nullptr && !closeFindings(findings)) {
    complain(options.findings, platform::failureReason(findingsFailure(findings)));
    status = statusFailed;
  }
  return run.output.failed ? statusFailed : status;
}

// The help or the version on standard output, or the wrong words' message
// on standard error.
int answerOptions(const ParsedOptions& parsed) {
  if (parsed.outcome != OptionsOutcome::answered) {
    writeMessage(parsed.text);
    return statusFailed;
  }
  const std::string text = withMessageLineEnds(parsed.text);
  const platform::Failure failure =
      platform::writeAll(platform::standardOutput(), text.data(), static_cast<long>(text.size()));
  if (!failure.failed()) return statusFine;
  complain("standard output", platform::failureReason(failure));
  return statusFailed;
}

int runCheckWithMemory(int wordCount, const char* const* words) {
  CheckOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) return answerOptions(parsed);
  ChartPlan charts;
  planCharts(options, charts);
  if (!outputsMayBeWritten(options, charts) || !makeChartFolder(options, charts)) {
    return statusFailed;
  }
  return checkEveryFile(options, charts);
}

}  // namespace

int runCheck(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  try {
    return runCheckWithMemory(wordCount, words);
  } catch (const std::bad_alloc&) {
    complainOfMemory();
    return statusFailed;
  }
}

}  // namespace talven::check
