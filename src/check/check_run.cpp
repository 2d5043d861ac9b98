// Reading each file once, writing its report (or CSV rows) and its chart.
#include "check/check_run.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "check/file_check.h"
#include "check/html_report.h"
#include "check/options.h"
#include "check/report_text.h"
#include "check/rules_adapter.h"
#include "check/svg_chart.h"
#include "core/sha256.h"
#include "core/station_choice.h"
#include "platform/platform.h"
#include "platform/windows_habits.h"

namespace talven::check {
namespace {

constexpr int spoolBlock = 65536;

constexpr int statusFine = 0;
constexpr int statusUnfit = 1;
constexpr int statusFailed = 2;

void writeMessage(std::string_view text) {
  const std::string shown = platform::withMessageLineEnds(text);
  platform::writeAll(platform::standardError(), shown.data(), static_cast<long>(shown.size()));
}

void complain(std::string_view name, std::string_view reason) {
  std::string text = "talven-check: ";
  text += name;
  text += ": ";
  text += reason;
  text += '\n';
  writeMessage(text);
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

// Where each file's chart (or page) goes: PATH itself for one input, else
// a folder.
struct OutputPlan {
  std::string path;  // as given; empty: none is written
  std::string_view extension;
  std::filesystem::path folder;
  bool intoFolder = false;
  std::vector<std::string> usedNames;
};

std::filesystem::path pathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool planOutputs(const CheckOptions& options, OutputPlan& plan) {
  if (plan.path.empty()) return true;
  std::error_code error;
  const std::filesystem::path path = pathOf(plan.path);
  plan.intoFolder = options.files.size() > 1 || std::filesystem::is_directory(path, error);
  if (!plan.intoFolder) return true;
  plan.folder = path;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error)) {
    complain(plan.path, error ? error.message() : "not a folder");
    return false;
  }
  return true;
}

// BASENAME.svg (or .html), with -2, -3, ... after a base name already used.
std::string outputPathFor(OutputPlan& plan, std::string_view input) {
  if (!plan.intoFolder) return plan.path;
  std::string base = input == "-" ? "stdin" : utf8Of(pathOf(input).stem());
  if (base.empty()) base = "chart";
  std::string name = base;
  for (int number = 2;; ++number) {
    bool used = false;
    for (const std::string& taken : plan.usedNames) used = used || taken == name;
    if (!used) break;
    name = base + "-" + std::to_string(number);
  }
  plan.usedNames.push_back(name);
  return utf8Of(plan.folder / pathOf(name + std::string(plan.extension)));
}

bool writeFileBytes(const std::string& name, const std::string& bytes) {
  platform::Handle handle = platform::noHandle;
  platform::Failure failure = platform::openForWriting(name.c_str(), handle);
  if (!failure.failed()) {
    failure = platform::writeAll(handle, bytes.data(), static_cast<long>(bytes.size()));
    if (!failure.failed()) failure = platform::cutOffAtPosition(handle);
    const platform::Failure closed = platform::closeHandle(handle);
    if (!failure.failed()) failure = closed;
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

// Both passes over the named file; false, with the message written, when
// it cannot be read.
// The tables a check marks, shared by every file and cleared after each.
struct CheckTables {
  const FieldJudge& judge;
  std::uint8_t* hours;
  std::uint8_t* dayMarks;  // none: no chart wants them
  LineSource& source;
  FindingsOutput* findings;  // none: no findings list
};

// The SHA-256 of the input's bytes, read a third time; false, with the
// message written, when a read fails.
bool digestOf(const std::string& name, Input& input, std::string& digest) {
  platform::Failure failure = platform::moveToPosition(input.handle, input.start);
  Sha256 hash;
  const auto buffer = std::make_unique<char[]>(spoolBlock);
  int count = 0;
  while (!failure.failed() &&
         !(failure = platform::readSome(input.handle, buffer.get(), spoolBlock, count)).failed() &&
         count > 0) {
    hash.add(std::string_view(buffer.get(), static_cast<std::size_t>(count)));
  }
  if (failure.failed()) {
    complain(name, platform::failureReason(failure));
    return false;
  }
  digest = hash.finishAsHex();
  return true;
}

// Both passes over the named file, and with `digest` its SHA-256; false,
// with the message written, when it cannot be read.
bool checkWholeFile(const std::string& name, const CheckOptions& options, FileCheck& check,
                    const CheckSettings& settings, const CheckTables& tables, std::string* digest) {
  LineSource& source = tables.source;
  Input input;
  if (!openInput(name, input)) return false;
  const auto pass = std::make_unique<StationPass>();
  bool read = readLines(name, input, source, [&pass](std::string_view characters, int) {
    tallyLine(*pass, characters);
  });
  if (read) {
    startFileCheck(check, name, settings, judgedStation(options, pass->tally), tables.judge,
                   tables.hours);
    check.findings = tables.findings;
    check.dayMarks = tables.dayMarks;
    read = readLines(name, input, source, [&check](std::string_view characters, int line) {
      checkLine(check, characters, line);
    });
  }
  if (read && digest != nullptr) read = digestOf(name, input, *digest);
  closeInput(input);
  return read;
}

// The HTML page of a file; false, with the message written, when it
// cannot be written whole.
bool writePage(const std::string& path, const FileCheck& check, const CheckOptions& options,
               std::string_view digest) {
  OutputFile page;
  if (!openOutputFile(path, page)) {
    complain(path, platform::failureReason(page.failure));
    return false;
  }
  const platform::Failure spooled = writeHtmlReport(check, options.threshold, digest, page);
  if (!closeOutputFile(page)) {
    complain(path, platform::failureReason(page.failure));
    return false;
  }
  if (spooled.failed()) {
    complain(path, "the list entries could not be read back: " +
                       std::string(platform::failureReason(spooled)));
    return false;
  }
  return true;
}

bool fileIsFit(const FileCheck& check, const Threshold& threshold) {
  return expandsCleanly(check) && inSequence(check) && everyPeriodMeets(check, threshold);
}

}  // namespace

int runCheck(int wordCount, const char* const* words) {
  platform::prepareStandardStreams();
  CheckOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) {
    const std::string text = platform::withMessageLineEnds(parsed.text);
    const platform::Handle stream = parsed.outcome == OptionsOutcome::answered
                                        ? platform::standardOutput()
                                        : platform::standardError();
    platform::writeAll(stream, text.data(), static_cast<long>(text.size()));
    return parsed.outcome == OptionsOutcome::answered ? statusFine : statusFailed;
  }
  OutputPlan charts;
  charts.path = options.chart;
  charts.extension = ".svg";
  OutputPlan pages;
  pages.path = options.html;
  pages.extension = ".html";
  if (!planOutputs(options, charts) || !planOutputs(options, pages)) return statusFailed;
  FindingsOutput findings;
  if (!options.findings.empty() && !openFindings(options.findings, findings)) {
    complain(options.findings, platform::failureReason(findings.file.failure));
    return statusFailed;
  }
  FindingsOutput* const findingsList = options.findings.empty() ? nullptr : &findings;

  const auto judge = std::make_unique<FieldJudge>();
  prepareFieldJudge(*judge);
  // Zeroed by the system page by page as the hours are first marked, so
  // a file of a few years keeps only a few pages of it in memory.
  const std::unique_ptr<std::uint8_t, void (*)(void*)> hours(
      static_cast<std::uint8_t*>(std::calloc(hourPlaces, 1)), std::free);
  if (!hours) {
    complain("memory", "out of memory");
    return statusFailed;
  }
  // The days marked for the charts, cleared the same way.
  const std::unique_ptr<std::uint8_t, void (*)(void*)> dayMarks(
      options.chart.empty() && options.html.empty()
          ? nullptr
          : static_cast<std::uint8_t*>(std::calloc(calendarDays, 1)),
      std::free);
  const auto source = std::make_unique<LineSource>();
  const CheckSettings settings{options.all || !options.html.empty(),
                               options.all,
                               options.monthly,
                               options.counts,
                               options.firstYear,
                               options.lastYear};
  ReportOutput output;
  std::string report;
  if (options.csv) appendCsvHeader(settings, report);
  const CheckTables tables{*judge, hours.get(), dayMarks.get(), *source, findingsList};
  int status = statusFine;
  bool firstReport = true;
  for (const std::string& name : options.files) {
    FileCheck check;
    std::string digest;
    if (!checkWholeFile(name, options, check, settings, tables,
                        options.html.empty() ? nullptr : &digest)) {
      clearHours(check);
      if (options.csv) appendCsvRowOfNoHours(name, report);
      output.write(report);
      status = statusFailed;
      continue;
    }
    finishFileCheck(check);
    if (options.csv) {
      appendCsvRows(check, options.threshold, report);
    } else {
      if (!firstReport) report += reportLineEnd;
      const platform::Failure spooled = appendTextReport(
          check, options.threshold, report, [&output](std::string& text) { output.write(text); });
      if (spooled.failed()) {
        complain(name, "the entries of --all past the first " + std::to_string(listedEntries) +
                           " could not be kept: " + std::string(platform::failureReason(spooled)));
        status = statusFailed;
      }
      firstReport = false;
    }
    output.write(report);
    if (!options.chart.empty()) {
      std::string chart;
      appendChart(check, options.threshold, chart);
      if (!writeFileBytes(outputPathFor(charts, name), chart)) status = statusFailed;
    }
    if (!options.html.empty() && !writePage(outputPathFor(pages, name), check, options, digest)) {
      status = statusFailed;
    }
    if (status == statusFine && !fileIsFit(check, options.threshold)) status = statusUnfit;
    clearHours(check);
  }
  output.write(report);
  if (findingsList != nullptr && !closeFindings(findings)) {
    complain(options.findings, platform::failureReason(findings.file.failure));
    status = statusFailed;
  }
  return output.failed ? statusFailed : status;
}

}  // namespace talven::check
