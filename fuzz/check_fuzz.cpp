// Fuzzes talven-check's whole check of one file's bytes: the file is a
// memory file read through the platform layer like any named file, every
// line goes through the check, then the report, the CSV rows and the chart
// are made, and what they say is held to what must hold of any file:
//
//   - the lines read block by block are the line rules' lines of the whole
//     bytes, and the hours counted are at most the lines;
//   - the quarters tile the period, and each quarter's valid hours of any
//     field are at most its hours, the joint at most each of its parts;
//   - the hours with no record are the period's hours less the counted
//     ones, and no gap reaches outside the period;
//   - every report and CSV line ends in CR LF, and the chart is one SVG
//     element with balanced tags;
//   - the report is the same when every field goes to the rules, with no
//     table answer and so no line taken the short way, and so is the wind;
//   - the wind rose counts every hour with a record, in its bars, its calms
//     or its hours left out, and its calms are the quarters' calm hours.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "check/file_check.h"
#include "check/report_text.h"
#include "check/svg_chart.h"
#include "companion/input_passes.h"
#include "core/file_kind.h"
#include "core/line_rules.h"
#include "core/line_source.h"
#include "core/station_choice.h"
#include "fuzz_checks.h"

namespace {

using namespace talven::check;
using talven::FieldJudge;
using talven::PeriodCounts;
using talven::Threshold;

struct Session {
  std::unique_ptr<FieldJudge> judge = std::make_unique<FieldJudge>();
  std::unique_ptr<FieldJudge> rulesOnly = std::make_unique<FieldJudge>();
  std::unique_ptr<CardJudge> cardJudge = std::make_unique<CardJudge>();
  std::unique_ptr<std::uint8_t[]> hours = std::make_unique<std::uint8_t[]>(hourPlaces);
  std::unique_ptr<std::uint8_t[]> windCodes = std::make_unique<std::uint8_t[]>(hourPlaces);
  std::unique_ptr<talven::companion::LineStorage> lines =
      std::make_unique<talven::companion::LineStorage>();
  Session() {
    prepareFieldJudge(*judge);
    prepareRulesOnlyJudge(*rulesOnly);
    prepareCardJudge(*cardJudge);
  }
};

// Both passes over the memory file, as the program makes them: the
// station's tally, the reading judged from the file's first bytes, then
// the check with the given judge.
void checkFile(Session& session, int fd, std::string_view bytes, const FieldJudge& judge,
               const CheckSettings& settings, FileCheck& check) {
  talven::LineSource source;
  const auto pass = std::make_unique<talven::StationPass>();
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0, "cannot rewind the memory file");
  talven::startLineSource(source, fd, session.lines->block, session.lines->room);
  talven::takeEveryLine(source, talven::surfaceRecordWidth,
                        [&](std::string_view characters, talven::LineNumber) {
                          talven::tallyLine(*pass, characters);
                        });
  const talven::FileJudgement kind =
      talven::judgeFileKind(bytes.substr(0, std::min(bytes.size(), talven::fileKindSampleBytes)));
  const FileReading reading =
      kind.kind == talven::FileKind::cards ? FileReading::cards : FileReading::observations;
  JudgedStation station;
  if (const auto chosen = pass->tally.chosen()) {
    station = {true, *chosen, pass->tally.conventionOf(*chosen)};
  }
  startFileCheck(check, "fuzz.dat", settings, {reading, false}, station, judge,
                 session.hours.get());
  check.cardJudge = session.cardJudge.get();
  check.windCodes = session.windCodes.get();
  check.textForm = talven::textFormOf(kind);
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0, "cannot rewind the memory file");
  talven::startLineSource(source, fd, session.lines->block, session.lines->room);
  const talven::NextLine last =
      talven::takeEveryLine(source, talven::surfaceRecordWidth,
                            [&check](std::string_view characters, talven::LineNumber line) {
                              checkLine(check, characters, line);
                            });
  FUZZ_CHECK(last.outcome == talven::LineOutcome::end, "a read of the memory file failed");
  finishFileCheck(check);
}

// The lines read block by block are those of the line rules over the whole
// file (every fuzz input fits in a block, so no line is cut short).
void holdLines(Session& session, int fd, std::string_view bytes) {
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0, "cannot rewind the memory file");
  talven::LineSource source;
  talven::startLineSource(source, fd, session.lines->block, session.lines->room);
  talven::NextLine next;
  while ((next = talven::nextLine(source)).outcome == talven::LineOutcome::line) {
    const std::optional<std::string_view> expected = talven::takeLine(bytes);
    FUZZ_CHECK(expected && *expected == next.characters, "a line the line rules do not give");
  }
  FUZZ_CHECK(!talven::takeLine(bytes), "a line the line rules give is missing");
}

// The text report whole, the parts it spills on the way included.
std::string wholeReport(const FileCheck& check, const Threshold& threshold) {
  std::string spilled;
  std::string report;
  appendTextReport(check, threshold, report, [&spilled](std::string& text) {
    spilled += text;
    text.clear();
  });
  return spilled + report;
}

void holdPeriods(const FileCheck& check) {
  int expectedStart = check.periodStart;
  std::int64_t counted = 0;
  for (const PeriodCounts& period : check.periods) {
    FUZZ_CHECK(period.start == expectedStart, "quarters do not tile the period");
    expectedStart += period.hours;
    for (const int valid : {period.windDirection, period.windSpeed, period.temperature,
                            period.ceiling, period.cloudCover, period.stability}) {
      FUZZ_CHECK(valid >= 0 && valid <= period.hours, "more valid hours than hours");
    }
    FUZZ_CHECK(period.joint <= std::min({period.windDirection, period.stability}),
               "joint above a part");
    FUZZ_CHECK(period.stability <= std::min({period.windSpeed, period.ceiling, period.cloudCover}),
               "stability above a part");
    counted += period.hours;
  }
  FUZZ_CHECK(expectedStart == check.periodEnd, "quarters end before the period");
  FUZZ_CHECK(check.missingHours + check.recordsCounted == counted,
             "missing and counted hours are not the period's");
  std::int64_t calms = 0;
  for (const PeriodCounts& period : check.periods) calms += period.calms;
  const WindCounts& wind = check.wind.period;
  FUZZ_CHECK(wind.calms == calms, "the rose's calms are not the quarters'");
  FUZZ_CHECK(wind.counted() + wind.leftOutHours() == check.recordsCounted,
             "the rose does not count every hour with a record");
  for (const Gap& gap : check.gaps.kept) {
    FUZZ_CHECK(
        gap.first >= check.periodStart && gap.last < check.periodEnd && gap.first <= gap.last,
        "a gap outside the period");
  }
}

void holdLineEnds(const std::string& text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    FUZZ_CHECK(at > 0 && text[at - 1] == '\r', "a report line without CR LF");
  }
  FUZZ_CHECK(text.empty() || text.ends_with("\r\n"), "the report ends inside a line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Session session;
  const int fd = ::memfd_create("talven-check-fuzz", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  FUZZ_CHECK(::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
             "cannot fill a memory file");
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  holdLines(session, fd, bytes);
  const bool keepAll = (size & 1) != 0;
  const CheckSettings settings{keepAll, keepAll, (size & 2) != 0, (size & 4) != 0, 0, 0};
  Threshold threshold;
  // The rules alone, with no table answers, must find what the tables find.
  FileCheck byRules;
  checkFile(session, fd, bytes, *session.rulesOnly, settings, byRules);
  const std::string reportByRules = wholeReport(byRules, threshold);
  std::string tableByRules;
  appendFrequencyCsv(byRules.wind.period, 36, tableByRules);
  clearHours(byRules);

  FileCheck check;
  checkFile(session, fd, bytes, *session.judge, settings, check);
  ::close(fd);

  const auto lineFeeds = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  FUZZ_CHECK(check.linesRead == lineFeeds || check.linesRead == lineFeeds + 1,
             "lines read are not the file's lines");
  FUZZ_CHECK(check.recordsCounted <= check.linesRead, "more hours counted than lines");
  if (check.recordsCounted > 0) holdPeriods(check);

  std::string report = wholeReport(check, threshold);
  FUZZ_CHECK(report == reportByRules, "the tables and the rules judge the file apart");
  std::string table;
  appendFrequencyCsv(check.wind.period, 36, table);
  FUZZ_CHECK(table == tableByRules, "the tables and the rules count the wind apart");
  appendCsvRows(check, threshold, report);
  holdLineEnds(report);
  std::string chart;
  appendChart(check, threshold, chart);
  FUZZ_CHECK(chart.find("<svg") != std::string::npos && chart.ends_with("</svg>\n"),
             "the chart is not one SVG element");
  FUZZ_CHECK(
      std::count(chart.begin(), chart.end(), '<') == std::count(chart.begin(), chart.end(), '>'),
      "unbalanced tags in the chart");
  clearHours(check);
  for (int index = 0; index < hourPlaces; index += 4099) {
    FUZZ_CHECK(session.hours[static_cast<std::size_t>(index)] == 0, "hours left marked");
    FUZZ_CHECK(session.windCodes[static_cast<std::size_t>(index)] == 0, "winds left marked");
  }
  return 0;
}
