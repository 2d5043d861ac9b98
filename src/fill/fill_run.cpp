// The files of a run: the input opened, every output checked against it
// and against the others before anything is read, the outputs written to
// temporaries and renamed over their targets only when all are complete,
// the log first, so that an OUTPUT never stands without its log.
#include "fill/fill_run.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "companion/block_relay.h"
#include "companion/input_passes.h"
#include "companion/output_file.h"
#include "companion/output_set.h"
#include "companion/run.h"
#include "core/file_kind.h"
#include "core/gap_inventory.h"
#include "fill/donors.h"
#include "fill/fill_options.h"
#include "fill/fill_passes.h"
#include "fill/fill_report.h"
#include "platform/platform.h"

namespace talven::fill {
namespace {

using companion::complain;
using companion::OutputFile;
using companion::passed;
using companion::statusFailed;

// Every file of the run; whatever is left of them is removed at the end.
struct RunFiles {
  companion::PassInput input;
  std::vector<OutputFile> outputs;  // OUTPUT, the log, the summary file and the gaps file if asked
  DonorSet donors;                  // --from, closed as the input is
  const companion::OutputsAbandoned abandoned{outputs};

  ~RunFiles() {
    for (const std::unique_ptr<Donor>& donor : donors.donors) closePassInput(donor->input);
    closePassInput(input);
  }
};

// A drop of files on talven-fill.exe names them in an order Windows chose,
// the second of them taken for OUTPUT. A file dropped alone has its OUTPUT
// made of its name: no order of words to explain then.
constexpr std::string_view dropHint =
    "talven-fill takes the input first, then the output: in cmd, talven-fill.exe IN.dat OUT.dat";

// A stream (standard input, a pipe) is copied to a scratch file first, to
// be read again in each pass.
bool prepare(companion::PassInput& input) {
  return companion::preparedForPasses(input) && passed(input.name, companion::findDataEnd(input));
}

// talven-fill mends observations: a file of another kind is refused, with
// what makes it one, before anything is written; a byte-order mark is
// passed over.
bool admitKind(companion::PassInput& input) {
  FileJudgement judgement;
  if (!passed(input.name, companion::judgeInputKind(input, judgement))) return false;
  switch (judgement.kind) {
    case FileKind::cards:
    case FileKind::surfaceArchive:
    case FileKind::utf16:
    case FileKind::gzip:
      complain(input.name,
               companion::kindRefusal(judgement, input.name, "talven-fill does not read"));
      return false;
    default: break;
  }
  if (judgement.byteOrderMark) input.markBytes = static_cast<int>(utf8ByteOrderMark.size());
  return true;
}

// A donor is read as the input is.
bool donorsReady(DonorSet& donors) {
  for (const std::unique_ptr<Donor>& donor : donors.donors) {
    if (!prepare(donor->input) || !admitKind(donor->input)) return false;
  }
  return true;
}

bool finish(OutputFile& output) {
  return finishOutputFile(output) || passed(output.name, output.failure);
}

// The summary file, when asked for, is written whole before the summary is
// shown: a summary file that cannot be written leaves nothing on the
// screen of a run that then fails.
bool writeSummaries(RunFiles& files, const FillOptions& options, const FillReport& report,
                    const HourTable& table) {
  if (!options.gaps.empty()) {
    OutputFile& gaps = files.outputs.back();
    std::string inventory;
    appendGapCsv(report.inputGaps, inventory);
    writeOutput(gaps, inventory);
    if (!finish(gaps)) return false;
  }
  if (!options.summary.empty()) {
    OutputFile& summary = files.outputs[2];
    writeSummary(report, table, [&summary](std::string& block) {
      writeOutput(summary, block);
      block.clear();
    });
    if (!finish(summary)) return false;
  }
  companion::ReportOutput shown;
  writeSummary(report, table, [&shown](std::string& block) { shown.write(block); });
  return !shown.failed;
}

// The log first, then the summary and gaps files, then OUTPUT: an OUTPUT
// never stands without the log of how it came to be.
bool commitAll(RunFiles& files) {
  std::vector<OutputFile*> order;
  for (std::size_t index = 1; index < files.outputs.size(); ++index) {
    order.push_back(&files.outputs[index]);
  }
  order.push_back(&files.outputs[0]);
  const std::size_t failed = companion::commitOutputFiles(order);
  return failed == order.size() || passed(order[failed]->name, order[failed]->failure);
}

int fillWithOptions(int wordCount, const char* const* words) {
  FillOptions options;
  const ParsedOptions parsed = parseOptions(wordCount, words, options);
  if (parsed.outcome != OptionsOutcome::run) return companion::answerOptions(parsed);

  RunFiles files;
  if (!companion::openedPassInput(files.input, options.input) ||
      !openDonors(files.donors, options.donors)) {
    return statusFailed;
  }
  std::vector<std::string> names{options.output, options.log};
  if (!options.summary.empty()) names.push_back(options.summary);
  if (!options.gaps.empty()) names.push_back(options.gaps);
  std::vector<std::string> inputs{options.input};
  inputs.insert(inputs.end(), options.donors.begin(), options.donors.end());
  const std::string_view hint = options.outputMade ? std::string_view() : dropHint;
  if (!companion::outputsMayBeWritten(inputs, names) || !companion::replacingAllowed(names, hint) ||
      !companion::openOutputFiles(files.outputs, names) || !prepare(files.input) ||
      !admitKind(files.input) || !donorsReady(files.donors)) {
    return statusFailed;
  }

  const RepairTablesHandle tables = allocateRepairTables();
  HourTable table;
  if (!tables || !allocateHourTable(table)) throw std::bad_alloc();
  FillWork work;
  work.options = &options;
  work.input = &files.input;
  work.tables = tables.get();
  work.table = &table;
  work.output = &files.outputs[0];
  work.log = &files.outputs[1];
  FillReport& report = work.report;
  companion::BlockRelay inputDigest;
  work.inputDigest = &inputDigest;
  std::string reason;
  const bool fromStations = !options.donors.empty();
  if (fromStations) {
    files.donors.groups = options.donorGroups;
    work.donors = &files.donors;
    report.donors = &files.donors;
  }
  const bool placed = placeInput(work, reason);
  if (placed && fromStations && !readDonors(files.donors, work)) return statusFailed;
  if (!placed || !writeFilled(work, reason)) {
    // A read an interrupt broke off says nothing.
    companion::stopIfInterrupted();
    const std::string& failedName = files.donors.failedName;
    complain(failedName.empty() ? options.input : failedName, reason);
    return statusFailed;
  }
  report.inputDigest = inputDigest.finishAsHex();
  report.optionsText = optionsInEffect(
      options, report.stationKnown ? std::optional<std::int32_t>(report.station) : std::nullopt);
  report.input = options.input;
  report.output = options.output;
  report.log = options.log;
  report.summary = options.summary;
  // OUTPUT and the log are complete before the summary, which names
  // OUTPUT's digest.
  if (!finish(files.outputs[0]) || !finish(files.outputs[1])) return statusFailed;
  report.outputDigest = files.outputs[0].digestText;
  if (!writeSummaries(files, options, report, table) || !commitAll(files)) return statusFailed;
  return fitBeforeSubstitution(report) ? companion::statusFine : companion::statusUnfit;
}

}  // namespace

int runFill(int wordCount, const char* const* words) {
  return companion::runProgram("talven-fill", wordCount, words, fillWithOptions);
}

}  // namespace talven::fill
