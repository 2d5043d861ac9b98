// talven-fill over generated files holding every kind of fault, its OUTPUT
// held to what the fill promises: talven-check finds it in sequence, of one
// station, expanding cleanly, every value reading back and every hour with
// a record; talven expands it without a stop; the summary's tables are
// talven-check's, for the input before substitution and for OUTPUT after
// it; and the log, applied to the input, gives OUTPUT exactly, so that no
// change goes unlogged.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/observations.h"
#include "fill/faulty_year.h"
#include "fill/fill_runner.h"
#include "support/program_runner.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::generate;
using testing::GeneratedFile;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// CSV fields of one line; a quoted field's quotes undone.
std::vector<std::string> csvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (quoted) {
      if (c == '"' && at + 1 < line.size() && line[at + 1] == '"') {
        fields.back() += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A text of the log, as the files hold it: its quotes off, \xNN undone.
std::string unquoted(std::string_view text) {
  std::string bytes;
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == '\\' && at + 3 < text.size() && text[at + 1] == 'x') {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(at + 2, 2)), nullptr, 16));
      at += 3;
    } else {
      bytes += text[at];
    }
  }
  return bytes;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

const std::map<std::string, int> fieldStarts = {{"ceiling", 13},     {"wind_direction", 16},
                                                {"wind_speed", 18},  {"temperature", 21},
                                                {"total_cover", 24}, {"opaque_cover", 26}};

// OUTPUT as the log says it comes from the input: the records it leaves
// out taken away, each kept line cut or filled to 28 columns, its hour
// read 0-23, every `now` text put in its place, inserted records added,
// and all in time order.
std::string replayLog(std::string input, const std::string& log) {
  // A run of Ctrl-Z at the end of the file is no data.
  while (!input.empty() && input.back() == '\x1a') input.pop_back();
  const std::vector<std::string> inputLines = linesOf(input);
  std::map<long, std::string> kept;  // by line number
  for (std::size_t index = 0; index < inputLines.size(); ++index) {
    std::string line = inputLines[index].substr(0, 28);
    line.resize(28, ' ');
    kept[static_cast<long>(index) + 1] = line;
  }
  std::map<std::string, std::string> inserted;  // by date and hour
  std::vector<long> rewritten;                  // lines whose record row gives OUTPUT's line
  bool hoursOneTo24 = false;
  const std::vector<std::string> rows = linesOf(log);
  for (std::size_t index = 1; index < rows.size(); ++index) {
    const std::vector<std::string> row = csvFields(rows[index]);
    const std::string& rule = row[7];
    const long line = row[0].empty() ? 0 : std::stol(row[0]);
    if (rule == "hours-1-24") {
      hoursOneTo24 = true;
    } else if (rule == "impossible-date" || rule == "blank-line" || rule == "other-station" ||
               rule == "outside-period" || rule == "repeat") {
      kept.erase(line);
    } else if (row[4] == "record" && line == 0) {
      inserted[row[2] + row[3]] = unquoted(row[6]);
    } else if (row[4] == "record") {
      kept[line] = unquoted(row[6]);
      rewritten.push_back(line);
    } else {
      std::string& target = line == 0 ? inserted[row[2] + row[3]] : kept[line];
      const std::string now = unquoted(row[6]);
      target.replace(static_cast<std::size_t>(fieldStarts.at(row[4])), now.size(), now);
    }
  }
  std::vector<std::string> written;
  for (auto& [line, text] : kept) {
    if (hoursOneTo24 && std::find(rewritten.begin(), rewritten.end(), line) == rewritten.end()) {
      const int hour = std::stoi(text.substr(11, 2)) - 1;
      text.replace(11, 2, (hour < 10 ? "0" : "") + std::to_string(hour));
    }
    written.push_back(text);
  }
  for (const auto& [when, text] : inserted) written.push_back(text);
  // Station 14735 throughout: the date columns sort as the hours do.
  std::sort(written.begin(), written.end(), [](const std::string& a, const std::string& b) {
    const auto key = [](const std::string& text) {
      return (text.substr(5, 2) >= "50" ? "19" : "20") + text.substr(5, 8);
    };
    return key(a) < key(b);
  });
  std::string output;
  for (const std::string& text : written) output += text + "\r\n";
  return output;
}

// A quarter table's lines, its header first: in the summary, the lines
// after `heading` to the first empty one; in talven-check's report, its
// header and its rows, not the shortfall lines after them.
std::vector<std::string> summaryTable(const std::string& summary, std::string_view heading) {
  const std::vector<std::string> lines = linesOf(summary);
  auto at = std::find(lines.begin(), lines.end(), std::string(heading));
  if (at == lines.end()) return {};
  return {at + 1, std::find(at + 1, lines.end(), std::string())};
}

std::vector<std::string> checkTable(const std::string& report) {
  const std::vector<std::string> lines = linesOf(report);
  auto at = std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.starts_with("quarter "); });
  if (at == lines.end()) return {};
  const auto last = std::find_if(at + 1, lines.end(), [](const std::string& line) {
    return line.empty() || line[0] < '0' || line[0] > '9' ||
           line.find(" below ") != std::string::npos;
  });
  return {at, last};
}

// The line of `text` that starts with `lead`, without it; empty when none
// does.
std::string lineAfter(const std::string& text, std::string_view lead) {
  for (const std::string& line : linesOf(text)) {
    if (line.starts_with(lead)) return line.substr(lead.size());
  }
  return {};
}

RunResult runProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& input = {}) {
  testing::RunOptions options;
  options.executable = program;
  options.arguments = arguments;
  options.workingDirectory = directory;
  options.standardInput = input;
  return testing::runProgram(options);
}

constexpr std::string_view beforeHeading =
    "before substitution (the input, as talven-check judges it):";

void expectCheckTables(const std::string& summary, const TempDir& dir,
                       const std::vector<std::string>& options = {}) {
  std::vector<std::string> arguments = options;
  arguments.push_back("in.dat");
  const RunResult input = runProgramIn(TALVEN_CHECK_BINARY, arguments, dir.path());
  arguments.back() = "out.dat";
  const RunResult output = runProgramIn(TALVEN_CHECK_BINARY, arguments, dir.path());
  EXPECT_EQ(summaryTable(summary, beforeHeading), checkTable(input.standardOutput)) << summary;
  EXPECT_EQ(summaryTable(summary, "after substitution (OUTPUT):"),
            checkTable(output.standardOutput))
      << summary;
  // The four quarters in a row, as talven-check's verdict on the input
  // states them.
  const std::string verdict = lineAfter(input.standardOutput, "verdict: ");
  const std::string run = lineAfter(summary, "before substitution, ");
  ASSERT_FALSE(run.empty()) << summary;
  EXPECT_TRUE(verdict.ends_with("; " + run)) << verdict << "\n" << run;
}

void holdFill(const GeneratedFile& file) {
  TempDir dir;
  writeFile(dir.file("in.dat"), file.text);
  const RunResult fill = testing::runFill({"in.dat", "out.dat"}, {}, dir.path());
  ASSERT_EQ(fill.exitStatus, 1) << fill.standardError;  // the second quarter is below 90
  const std::string output = readFile(dir.file("out.dat"));
  const std::string log = readFile(dir.file("out.dat.log.csv"));
  EXPECT_EQ(readFile(dir.file("in.dat")), file.text) << "the input changed";

  // Every change logged: the log applied to the input gives OUTPUT.
  EXPECT_EQ(replayLog(file.text, log), output);

  // talven-check on OUTPUT: in sequence, one station, expanding cleanly,
  // every value reading back, no hour without a record.
  const RunResult check = runProgramIn(TALVEN_CHECK_BINARY, {"out.dat"}, dir.path());
  const std::string& report = check.standardOutput;
  for (const std::string_view finding :
       {"verdict: expands cleanly; in sequence; ", "hours with no record: none\r\n",
        "values whose card field does not read back the same: none\r\n",
        "records of another station: none\r\n", "repeated hours: none\r\n",
        "records out of order: none\r\n", "impossible dates: none\r\n", "; hours 0-23\r\n"}) {
    EXPECT_NE(report.find(finding), std::string::npos) << finding << "\n" << escapeBytes(report);
  }

  // The tables are talven-check's: of the input before substitution, of
  // OUTPUT after it, calm hours included.
  expectCheckTables(fill.standardOutput, dir);
  EXPECT_EQ(summaryTable(fill.standardOutput, beforeHeading).size(), 3u);

  // No fill in the quarter below the threshold.
  for (const std::string& row : linesOf(log)) {
    const std::vector<std::string> fields = csvFields(row);
    if (fields.size() < 8 || fields[2] < "1990-04-01") continue;
    for (const std::string_view rule :
         {"mean", "calm", "shorter-arc", "persistence", "derived-by-expansion"}) {
      EXPECT_NE(fields[7], rule) << row;
    }
  }

  // talven expands OUTPUT to the end.
  const RunResult expansion =
      runProgramIn(TALVEN_BINARY, {"out.dat", "out.cd144"}, dir.path(), "1\n");
  EXPECT_EQ(expansion.exitStatus, 0) << expansion.standardError;
  EXPECT_EQ(expansion.standardError, "");
  EXPECT_EQ(readFile(dir.file("out.cd144")).size(), output.size() / 30 * 81);
}

TEST(GeneratedFiles, OutputIsWhatTheFillPromisesAndTheLogSaysHowItCameFromTheInput) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    holdFill(generate(seed, false));
  }
}

TEST(GeneratedFiles, AFileOfHours1To24IsWrittenInHours0To23) { holdFill(generate(4, true)); }

// The five-year file of the README, whole and for two of its years, and
// the observation files of the other programs' tests.
TEST(GeneratedFiles, TheSummarysTablesAreTalvenChecksForTheFiveYearFileAndTheFixtures) {
  const RunResult made =
      runProgramIn("/bin/sh", {TALVEN_SOURCE_DIR "/examples/make-five-year-file"}, ".");
  ASSERT_EQ(made.exitStatus, 0) << made.standardError;
  struct Source {
    std::string text;
    std::vector<std::string> options;
    std::string_view fourQuarters;  // the summary's line, when the case names it
  };
  std::vector<Source> sources = {
      {made.standardOutput,
       {},
       "before substitution, four consecutive quarters meet 90: 1986 Q1 to 1986 Q4\r\n"},
      {made.standardOutput,
       {"--years", "1987-1988"},
       "before substitution, four consecutive quarters meet 90: 1987 Q1 to 1987 Q4\r\n"}};
  for (const char* fixture : {"/check/faults.dat", "/expand/hourly_mix.dat", "/edit/complete.dat",
                              "/edit/out_of_range.dat", "/files/observations_lf.dat"}) {
    sources.push_back({readFile(std::string(TALVEN_FIXTURES) + fixture), {}, {}});
  }
  for (const Source& source : sources) {
    TempDir dir;
    writeFile(dir.file("in.dat"), source.text);
    std::vector<std::string> arguments = source.options;
    arguments.insert(arguments.end(), {"in.dat", "out.dat"});
    const RunResult fill = testing::runFill(arguments, {}, dir.path());
    ASSERT_NE(fill.exitStatus, 2) << fill.standardError;
    expectCheckTables(fill.standardOutput, dir, source.options);
    EXPECT_NE(fill.standardOutput.find(source.fourQuarters), std::string::npos)
        << fill.standardOutput;
  }
}

// What a run writes and shows, every file of its folder with it.
struct WholeRun {
  RunResult run;
  std::map<std::string, std::string> files;
};

WholeRun fillWithRelayThreshold(const std::string& input, bool piped, const char* threshold) {
  TempDir dir;
  writeFile(dir.file("in.dat"), input);
  const std::vector<std::string> words = {"--summary", "summary.txt", piped ? "-" : "in.dat",
                                          "out.dat"};
  testing::RunOptions options = testing::fillRunOptions(words, piped ? input : "", dir.path());
  options.environment = {std::string("TALVEN_RELAY_THREAD_BYTES=") + threshold};
  WholeRun whole;
  whole.run = testing::runProgram(options);
  whole.files = testing::folderBytes(dir.path());
  return whole;
}

// The digest's and the writer's threads start only past some megabytes of
// a file; with the threshold lowered they start at the first byte, and
// every byte written and shown is the same as on the run's own thread, for
// a file and for a pipe.
TEST(GeneratedFiles, TheRelaysThreadsChangeNoByteOfARun) {
  std::vector<std::string> inputs;
  for (const std::uint64_t seed : {1u, 2u, 3u}) inputs.push_back(generate(seed, false).text);
  inputs.push_back(generate(4, true).text);
  const RunResult made =
      runProgramIn("/bin/sh", {TALVEN_SOURCE_DIR "/examples/make-five-year-file"}, ".");
  ASSERT_EQ(made.exitStatus, 0) << made.standardError;
  inputs.push_back(made.standardOutput);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TALVEN_FIXTURES)) {
    if (entry.path().extension() == ".dat") inputs.push_back(readFile(entry.path().string()));
  }
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    for (const bool piped : {false, true}) {
      SCOPED_TRACE("input " + std::to_string(index) + (piped ? ", piped" : ", a file"));
      const WholeRun alone = fillWithRelayThreshold(inputs[index], piped, "1099511627776");
      const WholeRun threaded = fillWithRelayThreshold(inputs[index], piped, "0");
      EXPECT_EQ(threaded.run.exitStatus, alone.run.exitStatus);
      EXPECT_EQ(threaded.run.standardOutput, alone.run.standardOutput);
      EXPECT_EQ(threaded.run.standardError, alone.run.standardError);
      EXPECT_EQ(threaded.files, alone.files);
      EXPECT_TRUE(alone.files.contains("out.dat") || alone.run.exitStatus == 2);
    }
  }
}

// Calms as talven-check counts them: before substitution only those valid
// as they stand, after it those of OUTPUT, rewritten or filled.
TEST(GeneratedFiles, TheCalmColumnsCountTheInputsCalmsAndOutputs) {
  TempDir dir;
  writeFile(dir.file("in.dat"), testing::at(1, 0, "10000  0 45 8 4") +      // a calm
                                    testing::at(1, 1, "100000   45 8 4") +  // speed "0  " rewritten
                                    testing::at(1, 2, "100    0 45 8 4") +  // direction filled 00
                                    testing::at(1, 3, "10000  0 45 8 4") +  // a calm
                                    testing::at(1, 4, "10027 12 45 8 4"));
  const RunResult fill =
      testing::runFill({"--threshold", "0", "in.dat", "out.dat"}, {}, dir.path());
  ASSERT_EQ(fill.exitStatus, 0) << fill.standardError;
  const std::string header =
      "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 0";
  EXPECT_EQ(
      summaryTable(fill.standardOutput, beforeHeading),
      (std::vector<std::string>{
          header, "1989 Q2    2184    0.2    0.2    0.2    0.2    0.2    0.2    0.1      2  yes"}))
      << fill.standardOutput;
  EXPECT_EQ(
      summaryTable(fill.standardOutput, "after substitution (OUTPUT):"),
      (std::vector<std::string>{
          header, "1989 Q2    2184    0.2    0.2    0.2    0.2    0.2    0.2    0.2      4  yes"}))
      << fill.standardOutput;
  expectCheckTables(fill.standardOutput, dir, {"--threshold", "0"});
}

}  // namespace
}  // namespace talven
