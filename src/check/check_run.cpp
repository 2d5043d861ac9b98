// Reading each file, writing its report (or CSV rows), its chart and its
// page.
//
// Every file the run writes is named, and held against the run's inputs,
// the other outputs and the standard streams' files, before the first input
// is read, so a refused name leaves every file as it was; each is then
// written whole or not at all.
#include "check/check_run.h"

#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "check/file_check.h"
#include "check/gap_report.h"
#include "check/html_report.h"
#include "check/options.h"
#include "check/page_provenance.h"
#include "check/report_text.h"
#include "check/rose_drawing.h"
#include "check/source_comparison.h"
#include "check/study_index.h"
#include "check/substitutions.h"
#include "check/svg_chart.h"
#include "companion/block_relay.h"
#include "companion/hour_table.h"
#include "companion/input_passes.h"
#include "companion/output_file.h"
#include "companion/output_set.h"
#include "companion/run.h"
#include "companion/time_made.h"
#include "core/file_kind.h"
#include "core/line_source.h"
#include "core/rule_failure.h"
#include "core/station_choice.h"
#include "platform/platform.h"

namespace talven::check {
namespace {

using companion::complain;
using companion::complainOf;
using companion::OutputAbandoned;
using companion::OutputFile;
using companion::passed;
using companion::PassInput;
using companion::statusFailed;
using companion::statusFine;
using companion::statusUnfit;
using companion::stopIfInterrupted;
using companion::stopIfInterruptedBy;

// Where each file's chart (or page) goes: PATH itself for one input, else
// a folder.
struct OutputPlan {
  std::string path;  // as given; empty: none is written
  std::string_view extension;
  bool intoFolder = false;
  std::vector<std::string> names;  // the output of each input, in the inputs' order
};

OutputPlan planOf(const std::string& path, std::string_view extension) {
  OutputPlan plan;
  plan.path = path;
  plan.extension = extension;
  return plan;
}

// A name's last part less its extension: "obs" for "b/obs.dat"; a dot file
// (".obs") and the parts "." and ".." are their own stem.
std::string_view stemOf(std::string_view name) {
  const std::string_view part = name.substr(platform::namePartStart(name));
  if (part == "." || part == "..") return part;
  const std::size_t dot = part.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? part : part.substr(0, dot);
}

// The names given so far, and for each base name the number to try next:
// a base name goes on from where it stopped, so that many inputs of one
// base name are numbered in linear time.
struct OutputNames {
  std::unordered_set<std::string> used;
  std::unordered_map<std::string, int> nextNumber;
};

// BASENAME.svg (or .html), with -2, -3, ... after a base name already used.
std::string uniqueOutputName(OutputNames& names, std::string_view input,
                             std::string_view extension) {
  std::string base(input == "-" ? "stdin" : stemOf(input));
  if (base.empty()) base = "chart";
  std::string name = base;
  int& number = names.nextNumber.try_emplace(base, 2).first->second;
  while (names.used.contains(name)) name = base + "-" + std::to_string(number++);
  names.used.insert(name);
  return name + std::string(extension);
}

// Names the output of every input; nothing is made yet.
void planOutputs(const CheckOptions& options, OutputPlan& plan) {
  if (plan.path.empty()) return;
  plan.intoFolder = options.files.size() > 1 ||
                    platform::pathKind(plan.path.c_str()) == platform::PathKind::folder;
  if (!plan.intoFolder) {
    plan.names.push_back(plan.path);
    return;
  }
  OutputNames names;
  for (const std::string& input : options.files) {
    plan.names.push_back(
        platform::nameInFolder(plan.path, uniqueOutputName(names, input, plan.extension)));
  }
}

// A folder the run would make for its charts, pages, roses or tables,
// named as another of its files too, would fail that file only after the
// others were written; such a plan is refused before anything is read or
// made.
bool foldersStandApart(std::initializer_list<const OutputPlan*> plans,
                       const std::vector<std::string>& outputs) {
  bool apart = true;
  for (const OutputPlan* plan : plans) {
    if (!plan->intoFolder) continue;
    std::string_view folder = plan->path;
    while (folder.size() > 1 && platform::namePartStart(folder) == folder.size()) {
      folder.remove_suffix(1);
    }
    for (const std::string& output : outputs) {
      if (output != folder) continue;
      complain(output, "is a folder the run makes for its files and one of its files too");
      apart = false;
    }
  }
  return apart;
}

// With the pages of several files, the folder's index.html shows them
// together; empty: no index.
std::string studyIndexPath(const CheckOptions& options, const OutputPlan& pages) {
  if (options.noIndex || options.files.size() < 2 || !pages.intoFolder) return {};
  return platform::nameInFolder(pages.path, studyIndexName);
}

// A page named as the index would lose to it, or it to the page.
bool noPageIsTheIndex(const CheckOptions& options, const OutputPlan& pages,
                      const std::string& indexPath) {
  bool apart = true;
  if (indexPath.empty()) return apart;
  for (std::size_t file = 0; file < pages.names.size(); ++file) {
    const std::string& page = pages.names[file];
    if (!isStudyIndexName(std::string_view(page).substr(platform::namePartStart(page)))) continue;
    complain(page, "would be the page of " + shownName(options.files[file]) +
                       " and the index of the pages too; rename that file or give --no-index");
    apart = false;
  }
  return apart;
}

bool makeOutputFolder(const OutputPlan& plan) {
  if (!plan.intoFolder) return true;
  const platform::Failure failure = platform::createFolders(plan.path.c_str());
  if (failure.failed()) complainOf(plan.path, failure);
  return !failure.failed();
}

// Opens an output, or says why it cannot be; every output that is opened
// is closed or given up.
bool openOutput(const std::string& name, OutputFile& file) {
  return openOutputFile(name, file) || passed(name, file.failure);
}

// The charts and pages written so far, closed, waiting to take their
// places with the findings list at the end of the run: one set, so that an
// interrupt or a failure leaves every earlier file, not a new chart beside
// an old page. Given up however the run ends, unless committed.
struct WrittenFiles {
  std::vector<OutputFile> files;
  bool broken = false;  // one could not be written: the set is not whole
  WrittenFiles() = default;
  WrittenFiles(const WrittenFiles&) = delete;
  WrittenFiles& operator=(const WrittenFiles&) = delete;
  ~WrittenFiles() {
    for (OutputFile& file : files) companion::abandonOutputFile(file);
  }
};

// Marks the set as one that must not take the earlier one's place.
bool brokenSet(WrittenFiles& written) {
  written.broken = true;
  return false;
}

// Closes a file whose bytes are all written and keeps it for the commit.
bool keepForCommit(OutputFile& file, WrittenFiles& written) {
  if (!companion::completeOutputFile(file) && !passed(file.name, file.failure)) {
    return brokenSet(written);
  }
  written.files.push_back(std::move(file));
  file = OutputFile{};
  return true;
}

bool writeFileBytes(const std::string& name, const std::string& bytes, WrittenFiles& written) {
  OutputFile file;
  const OutputAbandoned abandoned{file};
  if (!openOutput(name, file)) return brokenSet(written);
  file.buffer = bytes;
  return keepForCommit(file, written);
}

// Opens the named file (or takes standard input) for two passes; false,
// with the message written, when it cannot be.
bool openInput(const std::string& name, PassInput& input) {
  return companion::openedInputOfFileWord(input, name) && companion::preparedForPasses(input);
}

// One pass over the input's lines, each given to `take` with its number,
// every byte read to `digest` when there is one; false, with the message
// written, when a read fails.
template <typename Take>
bool readLines(const PassInput& input, companion::BlockRelay* digest, Take take) {
  companion::InputPass pass;
  if (!passed(input.name, companion::startPass(pass, input, digest))) return false;
  LineSource& source = pass.source;
  // The first line's width is the one the short path takes for the rest:
  // an observation's 28 columns, or a card's 79 or 80.
  NextLine last = nextLine(source);
  if (last.outcome == LineOutcome::line) {
    take(last.characters, LineNumber{1});
    const auto width = static_cast<int>(last.characters.size());
    const bool card = width == cardImageColumns || width == cardColumns;
    last = takeEveryLine(
        source, card ? width : surfaceRecordWidth,
        [&take](std::string_view characters, LineNumber line) { take(characters, line + 1); });
  }
  companion::finishPass(pass);
  return last.outcome != LineOutcome::failed || passed(input.name, last.failure);
}

// The station the file is judged for: the one given, or the one with the
// most records; with the reading of its hours.
JudgedStation judgedStation(const CheckOptions& options, const StationTally& tally) {
  const std::optional<std::int32_t> chosen =
      options.stationGiven ? std::optional<std::int32_t>(options.station) : tally.chosen();
  if (!chosen) return {};
  return {true, *chosen, tally.conventionOf(*chosen)};
}

// The tables a check marks, shared by every file and cleared after each.
struct CheckTables {
  const FieldJudge& judge;
  std::unique_ptr<CardJudge>& cardJudge;  // made for the first file read as cards
  std::uint8_t* hours;
  std::uint8_t* dayMarks;    // none: no chart wants them
  std::uint8_t* windCodes;   // none: no rose or table wants them
  FindingsOutput* findings;  // none: no findings list
};

// What the input is, from its first bytes; false, with the message
// written, when a read fails or it is a kind talven-check does not judge.
bool judgeInput(const std::string& name, const PassInput& input, FileJudgement& judgement) {
  if (!passed(name, companion::judgeInputKind(input, judgement))) return false;
  if (judgement.kind != FileKind::gzip && judgement.kind != FileKind::surfaceArchive) return true;
  complain(name, companion::kindRefusal(judgement, name, "talven-check does not judge"));
  return false;
}

// The check's pass over the cards, each card compared with the expansion
// of its observation; false, with the message written, when the input is
// no card file or either file cannot be read.
bool compareWithSource(const std::string& name, const PassInput& input, FileCheck& check,
                       SourceComparison& source) {
  if (check.reading.reading != FileReading::cards) {
    complain(name, "is read as 28-column observations: --source compares card images with the "
                   "observations they came from (--cards reads it as cards)");
    return false;
  }
  if (!readSourceObservations(source)) return false;
  return readLines(input, nullptr, [&](std::string_view characters, LineNumber line) {
    checkLine(check, characters, line);
    compareCard(source, characters, line);
  });
}

// Both passes over the named file, which the check calls `shown`, and with
// `digest` the SHA-256 of the bytes the first pass read; false, with the
// message written, when it cannot be read. Kept out of line: inlined into
// the writing of a file's outputs, its loop over the lines costs more a
// line.
[[gnu::noinline]] bool checkWholeFile(const std::string& name, std::string_view shown,
                                      const CheckOptions& options, FileCheck& check,
                                      const CheckSettings& settings, const CheckTables& tables,
                                      std::string* digest, SourceComparison* source) {
  PassInput input;
  const companion::PassInputClosed closed{input};
  if (!openInput(name, input)) return false;
  FileJudgement kind;
  if (!judgeInput(name, input, kind)) return false;
  const auto pass = std::make_unique<StationPass>();
  std::optional<companion::BlockRelay> digested;
  if (digest != nullptr) digested.emplace();
  bool read =
      readLines(input, digested ? &*digested : nullptr,
                [&](std::string_view characters, LineNumber) { tallyLine(*pass, characters); });
  if (read && digested) *digest = digested->finishAsHex();
  if (read) {
    ReadingChoice reading{
        kind.kind == FileKind::cards ? FileReading::cards : FileReading::observations,
        options.cards || options.observations};
    if (options.cards) reading.reading = FileReading::cards;
    if (options.observations) reading.reading = FileReading::observations;
    startFileCheck(check, shown, settings, reading, judgedStation(options, pass->tally),
                   tables.judge, tables.hours);
    check.findings = tables.findings;
    check.textForm = textFormOf(kind);
    if (reading.reading == FileReading::cards && !tables.cardJudge) {
      tables.cardJudge = std::make_unique<CardJudge>();
      prepareCardJudge(*tables.cardJudge);
    }
    check.cardJudge = tables.cardJudge.get();
    check.dayMarks = tables.dayMarks;
    check.windCodes = tables.windCodes;
    if (source != nullptr) return compareWithSource(name, input, check, *source);
    read = readLines(input, nullptr, [&check](std::string_view characters, LineNumber line) {
      checkLine(check, characters, line);
    });
  }
  return read;
}

// The HTML page of a file; false, with the message written, when it
// cannot be written whole.
bool writePage(const std::string& path, const FileCheck& check, const PageMaking& making,
               std::string_view digest, WrittenFiles& written) {
  OutputFile page;
  const OutputAbandoned abandoned{page};
  if (!openOutput(path, page)) return brokenSet(written);
  const platform::Failure spooled =
      writeHtmlReport(check, making.options.threshold, digest, making, page);
  stopIfInterruptedBy(spooled);
  if (spooled.failed()) {
    complain(path, "the list entries could not be read back: " +
                       std::string(platform::failureReason(spooled)));
    return brokenSet(written);
  }
  return keepForCommit(page, written);
}

bool fileIsFit(const FileCheck& check, const Threshold& threshold) {
  return readsCleanly(check) && inSequence(check) && everyPeriodMeets(check, threshold);
}

// What the files of a run share: the options, the output plans, the
// tables and the report being written.
struct CheckRun {
  const CheckOptions& options;
  const OutputPlan& charts;
  const OutputPlan& pages;
  const OutputPlan& roses;
  const OutputPlan& frequencies;
  const OutputPlan& gaps;
  const CheckSettings& settings;
  const CheckTables& tables;
  WrittenFiles& written;
  companion::TimeMade made;  // of every page of the run
  companion::ReportOutput output;
  std::string report;  // written to the output after each file
  bool firstReport = true;
  StudyIndex* study = nullptr;                   // none: no index of the pages
  const Substitutions* substitutions = nullptr;  // none: FILE is not read as a fill's OUTPUT
};

// The line of hours is left clear for the next file however the check of
// this one ends, out of memory included.
struct HoursCleared {
  FileCheck& check;
  ~HoursCleared() { clearHours(check); }
};

// The file's wind rose and joint frequency table, those asked for; false,
// with the message written, when one cannot be written whole.
bool writeWindFiles(const CheckRun& run, const FileCheck& check, std::size_t index) {
  bool written = true;
  if (!run.options.windRose.empty()) {
    std::string rose;
    appendRoseFile(check, rose);
    written = writeFileBytes(run.roses.names[index], rose, run.written);
  }
  stopIfInterrupted();
  if (!run.options.frequency.empty()) {
    std::string table;
    appendFrequencyCsv(check.wind.period, check.wind.sectors, table);
    written = writeFileBytes(run.frequencies.names[index], table, run.written) && written;
  }
  stopIfInterrupted();
  if (!run.options.gaps.empty()) {
    std::string inventory;
    appendGapFile(check, inventory);
    written = writeFileBytes(run.gaps.names[index], inventory, run.written) && written;
  }
  return written;
}

// Checks one file into the run's report and writes its chart and page;
// gives the file's own exit status.
int checkFile(CheckRun& run, std::size_t index) {
  const CheckOptions& options = run.options;
  const std::string& name = options.files[index];
  const std::string shown = shownName(name);
  FileCheck check;
  const HoursCleared cleared{check};
  std::string digest;
  std::optional<SourceComparison> source;
  if (!options.sources.empty()) source.emplace().name = options.sources[index];
  if (!checkWholeFile(name, shown, options, check, run.settings, run.tables,
                      options.html.empty() ? nullptr : &digest, source ? &*source : nullptr)) {
    if (options.csv) appendCsvRowOfNoHours(shown, run.report);
    return statusFailed;
  }
  check.substitutions = run.substitutions;
  finishFileCheck(check);
  if (source) {
    finishComparison(*source);
    check.source = &*source;
  }
  stopIfInterrupted();
  int status = fileIsFit(check, options.threshold) && (!source || source->differences == 0)
                   ? statusFine
                   : statusUnfit;
  if (options.csv) {
    appendCsvRows(check, options.threshold, run.report);
  } else {
    if (!run.firstReport) run.report += reportLineEnd;
    const platform::Failure spooled =
        appendTextReport(check, options.threshold, run.report,
                         [&run](std::string& text) { run.output.write(text); });
    stopIfInterruptedBy(spooled);
    if (spooled.failed()) {
      complain(name, "the entries of --all past the first " + std::to_string(listedEntries) +
                         " could not be kept: " + std::string(platform::failureReason(spooled)));
      status = statusFailed;
    }
    run.firstReport = false;
  }
  run.output.write(run.report);
  if (!options.chart.empty()) {
    std::string chart;
    appendChart(check, options.threshold, chart);
    stopIfInterrupted();
    if (!writeFileBytes(run.charts.names[index], chart, run.written)) status = statusFailed;
  }
  stopIfInterrupted();
  if (!writeWindFiles(run, check, index)) status = statusFailed;
  stopIfInterrupted();
  if (!options.html.empty() &&
      !writePage(run.pages.names[index], check, {options, run.made}, digest, run.written)) {
    status = statusFailed;
  }
  if (run.study != nullptr) {
    addCheckedFile(*run.study, check, options.threshold, digest, run.pages.names[index]);
  }
  return status;
}

// A failed file is failed whatever comes after; an unfit one only counts
// while no file has failed.
int worse(int status, int fileStatus) {
  if (status == statusFailed || fileStatus == statusFailed) return statusFailed;
  return status == statusUnfit || fileStatus == statusUnfit ? statusUnfit : statusFine;
}

// The index of the pages, after them; nothing of the set takes its place
// without it.
void writeIndex(const std::string& path, const StudyIndex& index, const Threshold& threshold,
                const companion::TimeMade& made, WrittenFiles& written) {
  OutputFile page;
  const OutputAbandoned abandoned{page};
  if (!openOutput(path, page)) {
    brokenSet(written);
    return;
  }
  writeStudyIndex(index, threshold, made, page);
  keepForCommit(page, written);
}

int checkEveryFile(const CheckOptions& options, const OutputPlan& charts, const OutputPlan& pages,
                   const OutputPlan& roses, const OutputPlan& frequencies, const OutputPlan& gaps,
                   const std::string& indexPath, const companion::TimeMade& made,
                   const Substitutions* substitutions) {
  FindingsOutput findings;
  const OutputAbandoned abandoned{findings.file};
  if (!options.findings.empty() && !openFindings(options.findings, findings) &&
      !passed(options.findings, findings.file.failure)) {
    return statusFailed;
  }
  FindingsOutput* const findingsList = options.findings.empty() ? nullptr : &findings;

  const auto judge = std::make_unique<FieldJudge>();
  prepareFieldJudge(*judge);
  const companion::HourFlags hours = companion::allocateHourFlags();
  if (!hours) throw std::bad_alloc();
  // The days marked for the charts, zeroed by the system page by page as
  // they are first marked.
  const std::unique_ptr<std::uint8_t[], companion::FreeMemory> dayMarks(
      options.chart.empty() && options.html.empty()
          ? nullptr
          : static_cast<std::uint8_t*>(std::calloc(calendarDays, 1)));
  // Each hour's wind, kept beside its flags.
  const bool windCounted =
      !options.html.empty() || !options.windRose.empty() || !options.frequency.empty();
  const companion::HourFlags windCodes =
      windCounted ? companion::allocateHourFlags() : companion::HourFlags();
  if (windCounted && !windCodes) throw std::bad_alloc();
  const CheckSettings settings{options.all || !options.html.empty(),
                               options.all,
                               options.monthly,
                               options.counts,
                               options.firstYear,
                               options.lastYear,
                               options.sectors};
  std::unique_ptr<CardJudge> cardJudge;
  const CheckTables tables{*judge,         cardJudge,       hours.get(),
                           dayMarks.get(), windCodes.get(), findingsList};
  WrittenFiles written;
  StudyIndex study =
      studyIndexOf(indexPath.empty() ? 0 : options.files.size(), options.monthly, options.counts);
  CheckRun run{options, charts,  pages, roses, frequencies, gaps, settings,
               tables,  written, made,  {},    {},          true};
  if (!indexPath.empty()) run.study = &study;
  run.substitutions = substitutions;
  if (options.csv) appendCsvHeader(settings, run.report);
  int status = statusFine;
  for (std::size_t index = 0; index < options.files.size(); ++index) {
    const std::size_t reportLength = run.report.size();
    const std::size_t studyRows = study.files.size();
    try {
      status = worse(status, checkFile(run, index));
    } catch (const std::bad_alloc&) {
      // The file's check has given its memory back: the next file may fit.
      // What of its report was not yet written is dropped.
      if (run.report.size() > reportLength) run.report.resize(reportLength);
      if (options.csv) appendCsvRowOfNoHours(shownName(options.files[index]), run.report);
      complain(options.files[index], "out of memory");
      status = statusFailed;
    }
    if (run.study != nullptr && study.files.size() == studyRows) {
      addUnreadFile(study, shownName(options.files[index]));
    }
    run.output.write(run.report);
  }
  run.output.write(run.report);
  stopIfInterrupted();
  if (run.study != nullptr && !written.broken)
    writeIndex(indexPath, study, options.threshold, made, written);
  stopIfInterrupted();
  // A chart or page that failed leaves every earlier file, the others'
  // new bytes given up with it: a new page beside an old chart is no set.
  if (written.broken) return statusFailed;
  // The findings list last: it names the files the charts and pages show.
  std::vector<OutputFile*> order;
  for (OutputFile& file : written.files) order.push_back(&file);
  if (findingsList != nullptr) order.push_back(&findings.file);
  const std::size_t failed = companion::commitOutputFiles(order);
  if (failed < order.size() && !passed(order[failed]->name, order[failed]->failure)) {
    status = statusFailed;
  }
  return run.output.failed ? statusFailed : status;
}

// The observations of each input: OBS itself for one input, or in the
// folder OBS the file convert-all expands into the input's cards, NAME.dat
// for NAME.cd144; false, with the message written, when OBS pairs none.
bool pairSources(CheckOptions& options) {
  if (options.source.empty()) return true;
  const bool folder = platform::pathKind(options.source.c_str()) == platform::PathKind::folder;
  if (!folder && options.files.size() == 1) {
    options.sources = {options.source};
    return true;
  }
  if (!folder) {
    std::string reason = "'";
    appendParts(reason, shownName(options.source),
                "' is no folder: for several card files it names the folder of their "
                "observations, NAME.dat for each NAME.cd144");
    complain("--source", reason);
    return false;
  }
  for (const std::string& file : options.files) {
    if (file == "-") {
      complain("--source", "standard input has no name by which to find its observations in " +
                               shownName(options.source));
      return false;
    }
    options.sources.push_back(
        platform::nameInFolder(options.source, std::string(stemOf(file)) + ".dat"));
  }
  return true;
}

// Every file the run reads, the observations of --source too.
std::vector<std::string> inputsOf(const CheckOptions& options) {
  std::vector<std::string> inputs = options.files;
  inputs.insert(inputs.end(), options.sources.begin(), options.sources.end());
  // A fill's log and summary are read before anything is written, and no
  // output may take their place.
  if (substitutionsAsked(options)) {
    inputs.insert(inputs.end(), {options.fillLog, options.fillSummary});
  }
  return inputs;
}

int runCheckWithMemory(int wordCount, const char* const* words) {
  CheckOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) return companion::answerOptions(parsed);
  if (!pairSources(options)) return statusFailed;
  OutputPlan charts = planOf(options.chart, ".svg");
  OutputPlan pages = planOf(options.html, ".html");
  OutputPlan roses = planOf(options.windRose, ".svg");
  OutputPlan frequencies = planOf(options.frequency, ".csv");
  OutputPlan gaps = planOf(options.gaps, ".csv");
  // A page says when it was made; a time fixed wrongly is refused before
  // anything is read or written.
  companion::TimeMade made;
  if (!options.html.empty() && !companion::readTimeMade(made)) return statusFailed;
  std::vector<std::string> outputs;
  if (!options.findings.empty()) outputs.push_back(options.findings);
  for (OutputPlan* plan : {&charts, &pages, &roses, &frequencies, &gaps}) {
    planOutputs(options, *plan);
    outputs.insert(outputs.end(), plan->names.begin(), plan->names.end());
  }
  const std::string indexPath = studyIndexPath(options, pages);
  if (!indexPath.empty()) outputs.push_back(indexPath);
  Substitutions substitutions;
  if (!foldersStandApart({&charts, &pages, &roses, &frequencies, &gaps}, outputs) ||
      !noPageIsTheIndex(options, pages, indexPath) ||
      !companion::outputsMayBeWritten(inputsOf(options), outputs) ||
      !readSubstitutions(options, substitutions) || !makeOutputFolder(charts) ||
      !makeOutputFolder(pages) || !makeOutputFolder(roses) || !makeOutputFolder(frequencies) ||
      !makeOutputFolder(gaps)) {
    return statusFailed;
  }
  return checkEveryFile(options, charts, pages, roses, frequencies, gaps, indexPath, made,
                        substitutionsAsked(options) ? &substitutions : nullptr);
}

}  // namespace

int runCheck(int wordCount, const char* const* words) {
  return companion::runProgram("talven-check", wordCount, words, runCheckWithMemory);
}

}  // namespace talven::check
