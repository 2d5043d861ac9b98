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
#include "fill/fill_runner.h"
#include "support/program_runner.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// The same numbers on every machine.
struct Numbers {
  std::uint64_t state;
  int below(int bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
  }
  bool chance(int perThousand) { return below(1000) < perThousand; }
};

std::string pad(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                     ' ') +
         text;
}

// The text columns of an hour, now and then a value missing, or written in
// a form whose card field would not read back, or one no card carries.
std::string fieldsOf(Numbers& numbers, int missingPerThousand) {
  const int speed = numbers.below(25);
  std::string ceiling = numbers.chance(200) ? "---" : pad(numbers.below(300), 3);
  if (ceiling[0] == ' ') ceiling = "0" + ceiling.substr(1);
  if (ceiling[1] == ' ') ceiling[1] = '0';
  std::string direction = speed == 0 ? "00" : pad(1 + numbers.below(36), 2);
  if (direction[0] == ' ') direction[0] = '0';
  std::string fields = ceiling + direction + pad(speed, 3) + pad(numbers.below(110) - 10, 3) +
                       pad(numbers.below(11), 2) + pad(numbers.below(11), 2);
  const int widths[] = {3, 2, 3, 3, 2, 2};
  int start = 0;
  for (const int width : widths) {
    if (numbers.chance(missingPerThousand)) {
      fields.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(width),
                     static_cast<std::size_t>(width), ' ');
    }
    start += width;
  }
  switch (numbers.below(200)) {
    case 0: fields.replace(5, 3, "5  "); break;  // left-aligned: a blank card code
    case 1: fields.replace(11, 2, "8 "); break;  // a cover the card writes blank
    case 2: fields.replace(0, 3, " 50"); break;  // a ceiling not of three digits
    case 3: fields.replace(5, 3, "250"); break;  // no card carries it
    case 4: fields.replace(3, 2, "40"); break;   // a direction past 36
    case 5: fields.replace(8, 3, "1A2"); break;  // the expansion stops on it
    case 6: fields.replace(13, 2, "- "); break;  // no digit at all
    case 7: fields.replace(8, 3, "-5 "); break;  // a sign the card does not place
    default: break;
  }
  return fields;
}

struct GeneratedFile {
  std::string text;
  int firstYear = 0;
};

// Two calendar quarters of station 14735: the first near complete, the
// second below 90 % for want of hours; absent hours alone and in stretches,
// repeated hours (some more complete than the first record), records out
// of order, hour 24 in place of hour 0, impossible dates, blank lines and
// records of other stations. `oneTo24` writes the hours 1-24.
GeneratedFile generate(std::uint64_t seed, bool oneTo24) {
  Numbers numbers{seed};
  std::vector<std::string> lines;
  const std::chrono::sys_days first = testing::dayOf(1990, 1, 1);
  const std::chrono::sys_days end = testing::dayOf(1990, 7, 1);
  const std::chrono::sys_days secondQuarter = testing::dayOf(1990, 4, 1);
  int stretch = 0;
  for (std::chrono::sys_days day = first; day < end; day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    const int year = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
    for (int hour = 0; hour < 24; ++hour) {
      const bool edge =
          (day == first && hour == 0) || (day == end - std::chrono::days{1} && hour == 23);
      if (!edge) {
        if (stretch > 0) {
          --stretch;
          continue;
        }
        if (numbers.chance(day < secondQuarter ? 15 : 150)) continue;  // an absent hour
        if (numbers.chance(2)) {
          stretch = 1 + numbers.below(4);
          continue;
        }
      }
      const std::string fields = fieldsOf(numbers, 8);
      std::string line;
      if (oneTo24) {
        line = testing::observationLine(14735, year, month, dayOfMonth, hour + 1, fields);
      } else if (hour == 0 && !edge && numbers.chance(30)) {
        const std::chrono::year_month_day before{day - std::chrono::days{1}};
        line = testing::observationLine(14735, static_cast<int>(before.year()),
                                        static_cast<int>(static_cast<unsigned>(before.month())),
                                        static_cast<int>(static_cast<unsigned>(before.day())), 24,
                                        fields);
      } else {
        line = testing::observationLine(14735, year, month, dayOfMonth, hour, fields);
      }
      lines.push_back(line);
      if (numbers.chance(5)) {  // a repeat, as complete or more
        lines.push_back(line.substr(0, 13) + fieldsOf(numbers, numbers.chance(500) ? 0 : 8));
      }
      if (numbers.chance(2)) lines.push_back(testing::observationLine(23174, year, month, 1, 0));
      if (numbers.chance(1)) lines.push_back("");
      if (numbers.chance(1)) lines.push_back(testing::observationLine(14735, year, 2, 30, 5));
      if (numbers.chance(1)) lines.push_back(testing::observationLine(14735, year, 13, 1, 5));
    }
  }
  // Records out of order: now and then two lines change places.
  for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
    if (numbers.chance(3)) std::swap(lines[index], lines[index + 1]);
  }
  // Lines as other tools leave them: LF alone, columns past 28, a short
  // line, a Ctrl-Z at the end.
  GeneratedFile file;
  file.firstYear = 1990;
  for (std::string& line : lines) {
    if (numbers.chance(5) && line.size() == 28) line += "  extra";
    if (numbers.chance(5) && line.size() == 28) line.resize(26);
    file.text += line + (numbers.chance(10) ? "\n" : "\r\n");
  }
  file.text += '\x1a';
  return file;
}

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
    } else if (rule == "impossible-date" || rule == "other-station" || rule == "outside-period" ||
               rule == "repeat") {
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
  };
  std::vector<Source> sources = {{made.standardOutput, {}},
                                 {made.standardOutput, {"--years", "1987-1988"}}};
  for (const char* fixture : {"/check/faults.dat", "/expand/hourly_mix.dat", "/edit/complete.dat",
                              "/edit/out_of_range.dat", "/files/observations_lf.dat"}) {
    sources.push_back({readFile(std::string(TALVEN_FIXTURES) + fixture), {}});
  }
  for (const Source& source : sources) {
    TempDir dir;
    writeFile(dir.file("in.dat"), source.text);
    std::vector<std::string> arguments = source.options;
    arguments.insert(arguments.end(), {"in.dat", "out.dat"});
    const RunResult fill = testing::runFill(arguments, {}, dir.path());
    ASSERT_NE(fill.exitStatus, 2) << fill.standardError;
    expectCheckTables(fill.standardOutput, dir, source.options);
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
