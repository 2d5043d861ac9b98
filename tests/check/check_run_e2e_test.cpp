// talven-check as its users run it: the built program over small files,
// its report, CSV and chart compared whole, with its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "check/svg_chart.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::escapeBytes;
using testing::hourlyLines;
using testing::observationLine;
using testing::readFile;
using testing::runCheck;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// 1989's first quarter with three hours missing, a repeated hour, a wind
// speed written left-aligned and a temperature that stops the expansion.
std::string firstQuarterWithFaults() {
  std::string text;
  const auto lines = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1), [](int hour) {
    // Columns 19-21 hold '5  ' instead of '  5'. The value still reads 5, but its two-column card
    // field comes out blank, so the hour lacks a wind speed.
    if (hour == 30) return std::string_view("100275   45 8 4");
    // The A lands in column 22, the first of the temperature's three, and is what stops the
    // expansion at this line.
    if (hour == 40) return std::string_view("10027 12A45 8 4");
    return testing::completeFields;
  });
  std::size_t at = 0;
  int line = 0;
  while (at < lines.size()) {
    // The +1 takes the newline along with its line. Every line, the last one too, must end in
    // '\n': without one, npos + 1 wraps to 0 and the loop would start again at the top.
    const std::size_t end = lines.find('\n', at) + 1;
    ++line;
    if (line < 100 || line > 102) text += lines.substr(at, end - at);
    if (line == 50) text += lines.substr(at, end - at);
    at = end;
  }
  return text;
}

// The figures follow from the faults: 2160 hours less 3 plus 1 repeat give 2158 lines, of which
// 2157 are counted hours. Ceiling, for one, has 2157/2160 = 99.86, shown as 99.9; wind speed and
// temperature each lose one hour more, 2156/2160 = 99.81, shown as 99.8. That single hour is the 1
// at the head of their stretches 1/0/1/0/0, and the three hours of January 5 are the 1 in the 3-6
// place. A change to the faults above must be carried through here.
constexpr std::string_view firstQuarterReport =
    "file obs.dat\r\n"
    "read as 28-column observations (--cards reads it as card images)\r\n"
    "station 14735, 1989-01-01 00 to 1989-03-31 23, 2158 lines read, 2157 hours counted\r\n"
    "period 1989-01-01 to 1989-03-31, 2160 hours, 3 with no record; hours 0-23\r\n"
    "\r\n"
    "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 90\r\n"
    "1989 Q1    2160   99.9   99.8   99.8   99.9   99.9   99.8   99.8      0  yes\r\n"
    "opaque covers the expansion derives from the ceiling: 0 (missing cloud cover here, a valid "
    "cover on the cards)\r\n"
    "the threshold judges wdir, wspd, temp, stab and joint; ceil and cloud are shown, not judged "
    "on their own: they count through stab and joint\r\n"
    "\r\n"
    "verdict: does not expand (1 field); not in sequence (repeated hours: 1); every quarter meets "
    "90; no four consecutive quarters meet 90\r\n"
    "\r\n"
    "stretches of missing hours (of 1/2/3-6/7-24/25+ hours; a stretch counts in the quarter of "
    "its first hour):\r\n"
    "quarter  ceil       wdir       wspd       temp       total      opaque\r\n"
    "1989 Q1  0/0/1/0/0  0/0/1/0/0  1/0/1/0/0  1/0/1/0/0  0/0/1/0/0  0/0/1/0/0\r\n"
    "period   0/0/1/0/0  0/0/1/0/0  1/0/1/0/0  1/0/1/0/0  0/0/1/0/0  0/0/1/0/0\r\n"
    "\r\n"
    "lines on which the expansion stops: 1\r\n"
    "  F6101 INVALID CHARACTER IN INTEGER FIELD, LINE 41, COLUMNS 22-24: 'A45'\r\n"
    "values whose card field does not read back the same: 1\r\n"
    "  line 31, wind speed '5  ' reads 5, its card field is '  '\r\n"
    "card lines among the observations: none\r\n"
    "hours with no record: 3, in 1 stretch\r\n"
    "  1989-01-05 03 to 1989-01-05 05, 3 hours\r\n"
    "repeated hours: 1\r\n"
    "  line 51, 1989-01-03 01, read before\r\n"
    "records out of order: none\r\n"
    "records of another station: none\r\n"
    "impossible dates: none\r\n"
    "blank lines (the expansion writes a card of zeros): none\r\n"
    "records missing both cloud covers: none\r\n"
    "range notes: none\r\n";

// The status is 1 although the quarter meets 90, because the stopped expansion and the repeated
// hour make the file unfit on their own.
TEST(CheckRun, ReportGivesTheTableAndVerdictThenTheLists) {
  TempDir dir;
  writeFile(dir.file("obs.dat"), firstQuarterWithFaults());
  const RunResult run = runCheck({"obs.dat"}, {}, dir.path());
  testing::expectRun(run, firstQuarterReport, "", 1);
}

// Rows come in the order of the arguments under a single header. The comma in the second name
// forces quotes around that field. 1988 is a leap year, so its first quarter has 91 days, 2184
// hours, as many as the second.
TEST(CheckRun, CsvHasItsHeaderAndARowPerQuarter) {
  TempDir dir;
  writeFile(dir.file("a.dat"), hourlyLines(14735, dayOf(1988, 1, 1), dayOf(1988, 7, 1)));
  writeFile(dir.file("b,c.dat"), firstQuarterWithFaults());
  const RunResult run = runCheck({"--csv", "a.dat", "b,c.dat"}, {}, dir.path());
  testing::expectRun(
      run,
      "file,station,year,quarter,hours,wind_direction,wind_speed,temperature,ceiling,cloud_cover,"
      "stability,joint,meets_threshold\r\n"
      "a.dat,14735,1988,1,2184,100.0,100.0,100.0,100.0,100.0,100.0,100.0,yes\r\n"
      "a.dat,14735,1988,2,2184,100.0,100.0,100.0,100.0,100.0,100.0,100.0,yes\r\n"
      "\"b,c.dat\",14735,1989,1,2160,99.9,99.8,99.8,99.9,99.9,99.8,99.8,yes\r\n",
      "", 1);
  // The input holds February alone, yet January and March get rows of zeros: the period is widened
  // to whole quarters. February 2000 has 29 * 24 = 696 hours. The two empty months fall short,
  // hence status 1, and station 7 is padded to five digits.
  const RunResult monthly =
      runCheck({"--csv", "--monthly", "-"}, hourlyLines(7, dayOf(2000, 2, 1), dayOf(2000, 3, 1)));
  testing::expectRun(
      monthly,
      "file,station,year,month,hours,wind_direction,wind_speed,temperature,ceiling,cloud_cover,"
      "stability,joint,meets_threshold\r\n"
      "-,00007,2000,1,744,0.0,0.0,0.0,0.0,0.0,0.0,0.0,no\r\n"
      "-,00007,2000,2,696,100.0,100.0,100.0,100.0,100.0,100.0,100.0,yes\r\n"
      "-,00007,2000,3,744,0.0,0.0,0.0,0.0,0.0,0.0,0.0,no\r\n",
      "", 1);
}

// Q1 of a common year has 2,160 hours: 216 without a wind direction leave
// exactly 90.0 %, one more leaves 89.95 %, shown as 90.0 but short.
TEST(CheckRun, AQuarterAtExactlyTheThresholdMeetsItAndOneHourLessDoesNot) {
  // The limit is judged on the unrounded share: 1944/2160 is 90 exactly, while 1943/2160 prints
  // the same 90.0 and still fails. A comparison of the printed figures would let the second case
  // through.
  for (const int missing : {216, 217}) {
    const std::string text =
        hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1), [&](int hour) {
          // Columns 17-18, the direction, are left blank and the rest is complete. So stability
          // stays at 100.0 in the expected row, and joint falls with the direction.
          return hour < missing ? std::string_view("100   12 45 8 4") : testing::completeFields;
        });
    const RunResult run = runCheck({"--csv", "-"}, text);
    const std::string row = missing == 216 ? "90.0,100.0,100.0,100.0,100.0,100.0,90.0,yes"
                                           : "90.0,100.0,100.0,100.0,100.0,100.0,90.0,no";
    testing::expectRun(run,
                       "file,station,year,quarter,hours,wind_direction,wind_speed,temperature,"
                       "ceiling,cloud_cover,stability,joint,meets_threshold\r\n"
                       "-,14735,1989,1,2160," +
                           row + "\r\n",
                       "", missing == 216 ? 0 : 1);
  }
}

// The verdict's second test, four calendar quarters in a row that each
// meet the threshold, decides no exit status: a whole quarter alone is
// fit, and says it holds no such run. With --monthly the quarters are
// still judged, each on its months together, and the verdict says so.
TEST(CheckRun, TheVerdictSaysWhetherFourQuartersInARowMeetTheThreshold) {
  TempDir dir;
  writeFile(dir.file("year.dat"), hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1990, 1, 1)));
  writeFile(dir.file("quarter.dat"), hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1)));
  // The words are the whole command line, with the file last, so that words.back() can name the
  // case in a failure message.
  const struct {
    std::vector<std::string> words;
    std::string_view verdict;
  } cases[] = {
      {{"year.dat"},
       "verdict: expands cleanly; in sequence; every quarter meets 90; four consecutive quarters "
       "meet 90: 1989 Q1 to 1989 Q4\r\n"},
      {{"--monthly", "year.dat"},
       "verdict: expands cleanly; in sequence; every month meets 90; four consecutive quarters "
       "meet 90 (each quarter on its three months' hours together): 1989 Q1 to 1989 Q4\r\n"},
      {{"quarter.dat"},
       "verdict: expands cleanly; in sequence; every quarter meets 90; no four consecutive "
       "quarters meet 90\r\n"},
  };
  for (const auto& [words, verdict] : cases) {
    const RunResult run = runCheck(words, {}, dir.path());
    EXPECT_EQ(run.exitStatus, 0) << words.back();
    // The text sought ends in \r\n, so a verdict that went on with further words would not match.
    EXPECT_NE(run.standardOutput.find(verdict), std::string::npos)
        << escapeBytes(run.standardOutput);
  }
}

TEST(CheckRun, ExitStatusSaysFitUnfitOrFailed) {
  TempDir dir;
  writeFile(dir.file("year.dat"), hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1990, 1, 1)));
  writeFile(dir.file("faults.dat"), firstQuarterWithFaults());
  EXPECT_EQ(runCheck({"year.dat"}, {}, dir.path()).exitStatus, 0);
  // A full year stands at 100.0 in each field, so it passes even this high threshold.
  EXPECT_EQ(runCheck({"--threshold", "99.9", "year.dat"}, {}, dir.path()).exitStatus, 0);
  // One unfit file is enough for status 1, even beside a fit one.
  EXPECT_EQ(runCheck({"year.dat", "faults.dat"}, {}, dir.path()).exitStatus, 1);
  EXPECT_EQ(runCheck({"--csv", "-"}, "").exitStatus, 1);  // nothing to judge

  // A file that cannot be opened gives 2, but the rows of the file read before it are still
  // written, down to its fourth quarter.
  const RunResult missing = runCheck({"--csv", "year.dat", "missing.dat"}, {}, dir.path());
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_EQ(missing.standardError, "talven-check: missing.dat: No such file or directory\n");
  EXPECT_NE(missing.standardOutput.find("year.dat,14735,1989,4,"), std::string::npos);
  // The folder is named by its full path, and the message repeats it as given.
  const RunResult folder = runCheck({dir.path()});
  EXPECT_EQ(folder.exitStatus, 2);
  EXPECT_EQ(folder.standardError, "talven-check: " + dir.path() + ": is a folder\n");

  // The first element spells out its type because the loop deduces the element type from it; the
  // bare braces after it have no type of their own. That first case is a run with no arguments at
  // all.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{},
                                                {"--threshold", "101", "year.dat"},
                                                {"--threshold", "x", "year.dat"},
                                                {"--frobnicate", "year.dat"}}) {
    // The file year.dat exists and is fit, so the refusal can come from the words alone. Nothing
    // may reach standard output, not even a report of that file.
    const RunResult run = runCheck(wrong, {}, dir.path());
    EXPECT_EQ(run.exitStatus, 2) << escapeBytes(run.standardError);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_TRUE(run.standardError.starts_with("talven-check: ")) << run.standardError;
  }
}

// The help is the one users have read since the first release, byte for
// byte, wherever the help word stands and whatever else the words hold.
TEST(CheckRun, HelpAndVersionAnswerOnStandardOutput) {
  const std::string help = readFile(std::string(TALVEN_FIXTURES) + "/check/help.txt");
  // The unknown option is refused with status 2 in the test above; beside -h it is passed over and
  // the help is given with status 0.
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"--help"}, {"--frobnicate", "-h"}}) {
    testing::expectRun(runCheck(words), help, "", 0);
  }
  testing::expectRun(runCheck({"--version"}), "talven-check " + std::string(talvenVersion) + "\n",
                     "", 0);
}

// An answer that does not reach its reader is a failure, said as one.
TEST(CheckRun, HelpAndVersionThatCannotBeWrittenFail) {
  for (const std::string word : {"--help", "--version"}) {
    SCOPED_TRACE(word);
    RunOptions full = testing::checkRunOptions({word});
    // On Linux each write to /dev/full fails with ENOSPC, which is the message expected below.
    full.standardOutputFile = "/dev/full";
    testing::expectRun(testing::runProgram(full), "",
                       "talven-check: standard output: No space left on device\n", 2);
    RunOptions closed = full;
    // The options are a copy of the previous ones, so the file has to be taken out before the
    // closed pipe is asked for.
    closed.standardOutputFile.clear();
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. The
    // expected message and status 2 show that the program must outlive it and see EPIPE instead.
    closed.standardOutputClosedPipe = true;
    testing::expectRun(testing::runProgram(closed), "",
                       "talven-check: standard output: Broken pipe\n", 2);
  }
}

// A name can hold any byte but NUL and /. Its control bytes are shown as a
// field's are, so that it can neither paint the terminal nor forge a line of
// the report; its letters are shown as they are.
TEST(CheckRun, ANamesControlBytesAreShownEscapedEverywhere) {
  TempDir dir;
  // The literal is split before the d because a hex escape takes every hex digit that follows:
  // \xA4d would be read as one number. The name holds an escape byte, a two-byte UTF-8 letter, and
  // a line break followed by a forged verdict.
  const std::string name = "\x1B[31mr\xC3\xA4"
                           "d\r\nverdict: expands cleanly.dat";
  const std::string shown = "\\x1B[31mr\xC3\xA4"
                            "d\\x0D\\x0Averdict: expands cleanly.dat";
  writeFile(dir.file(name), hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1)));
  // The second name does not exist, so the same escaping is also tested on the error message, and
  // the status is 2 for that reason.
  const RunResult report = runCheck({name, "\x07missing"}, {}, dir.path());
  EXPECT_EQ(report.exitStatus, 2);
  EXPECT_TRUE(report.standardOutput.starts_with(
      "file " + shown +
      "\r\nread as 28-column observations (--cards reads it as card images)\r\nstation 14735, "))
      << escapeBytes(report.standardOutput.substr(0, 200));
  EXPECT_EQ(report.standardError, "talven-check: \\x07missing: No such file or directory\n");
  ASSERT_EQ(runCheck({"--chart", "c.svg", name}, {}, dir.path()).exitStatus, 0);
  const std::string chart = readFile(dir.file("c.svg"));
  // The < after the name shows that it ends the title's text, with nothing cut off or added.
  EXPECT_NE(chart.find("Station 14735, " + shown + "<"), std::string::npos);
  // A raw escape byte is not allowed in XML 1.0, so it would also make the chart malformed.
  EXPECT_EQ(chart.find('\x1B'), std::string::npos);
  const RunResult csv = runCheck({"--csv", name}, {}, dir.path());
  // The name stands directly after \r\n and without quotes: once its line break is escaped, it
  // holds nothing that CSV needs to quote.
  EXPECT_NE(csv.standardOutput.find("\r\n" + shown + ",14735,1989,1,"), std::string::npos)
      << escapeBytes(csv.standardOutput);
}

std::string xpath(const std::string& file, const std::string& expression) {
  // The shell sees the expression in double quotes, so expressions here use single quotes inside
  // and may hold < and > without redirecting anything. The path stands in single quotes and must
  // not contain one. With 2>&1 an error of xmllint becomes part of the result, so a failed
  // comparison shows it.
  const std::string command = "xmllint --xpath \"" + expression + "\" '" + file + "' 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ::pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  // The newlines xmllint adds are gone by now, so callers compare with the bare value. For an
  // expression in string(), an empty result means that no such element or attribute was found.
  return output;
}

// The chart is well-formed XML, and the cell of a missing hour, day 4 of
// the year (January 5) at hour 3, is drawn in the colour of no record.
TEST(CheckRun, ChartIsWellFormedAndShowsAMissingHour) {
  // Without xmllint the shell returns a nonzero status, and the test is skipped, not failed.
  if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  TempDir dir;
  writeFile(dir.file("obs.dat"), firstQuarterWithFaults());
  const RunResult run = runCheck({"--chart", "obs.svg", "obs.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardError);
  const std::string chart = dir.file("obs.svg");
  EXPECT_EQ(std::system(("xmllint --noout '" + chart + "'").c_str()), 0);
  // Days are counted from 0 along x and hours from 0 down y, one cell each, so the cell is found
  // from the chart's own constants and a change of layout there needs no change here.
  const int x = check::chartGridLeft + 4 * check::chartCellWidth;
  const int y = check::chartTop + check::chartGridTopInBlock + 3 * check::chartCellHeight;
  // SVG elements live in a namespace, and a plain rect in XPath would not match them, hence
  // local-name().
  const std::string cell = "string(//*[local-name()='rect'][@x='" + std::to_string(x) +
                           "' and @y='" + std::to_string(y) + "']/@fill)";
  EXPECT_EQ(xpath(chart, cell), std::string(check::hourStateColour(check::HourState::noRecord)));
  // The cell one day to the left, January 4 at hour 3, has a record. It guards against a chart
  // that paints every cell in the one colour.
  const std::string before = "string(//*[local-name()='rect'][@x='" +
                             std::to_string(x - check::chartCellWidth) + "' and @y='" +
                             std::to_string(y) + "']/@fill)";
  EXPECT_NE(xpath(chart, before), std::string(check::hourStateColour(check::HourState::noRecord)));
}

// What a reader sees at a glance: the verdict at the top, a failing
// quarter's label in the failing colour naming its figures, the quarter
// boundaries, the days of sequence findings marked, no text under 11 px.
TEST(CheckRun, ChartShowsTheVerdictTheFailingFiguresAndTheMarkedDays) {
  if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  TempDir dir;
  std::string text = firstQuarterWithFaults();
  text += observationLine(23174, 89, 2, 1, 0) + "\r\n";  // another station on February 1
  // One day of the second quarter is 24 of 2184 hours, about 1.1 %, which brings in a quarter that
  // fails in all the judged fields.
  text += hourlyLines(14735, dayOf(1989, 4, 1), dayOf(1989, 4, 2));
  writeFile(dir.file("obs.dat"), text);
  const RunResult run = runCheck({"--chart", "obs.svg", "obs.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardError);
  const std::string chart = dir.file("obs.svg");
  // The parentheses make [2] count over the whole document; without them it would count among the
  // children of each parent.
  EXPECT_EQ(xpath(chart, "string((//*[local-name()='text'])[2])"),
            "verdict: does not expand (1 field); not in sequence (repeated hours: 1, records of "
            "another station: 1); below 90: 1989 Q2; no four consecutive quarters meet 90");
  EXPECT_EQ(xpath(chart, "string(//*[local-name()='text'][starts-with(., 'below: ')])"),
            "below: wdir, wspd, temp, stab, joint");
  EXPECT_EQ(xpath(chart, "string(//*[local-name()='text'][starts-with(., 'Q2 joint')]/@fill)"),
            "#d73027");
  // The label of the passing quarter carries no fill of its own, so the answer is empty.
  EXPECT_EQ(xpath(chart, "string(//*[local-name()='text'][starts-with(., 'Q1 joint')]/@fill)"), "");
  // Finds a day's mark by its x, its height of 6 and its place low in the block, which sets it
  // apart from other rects in the same column. The day counts from 0 at January 1: 31 is February
  // 1.
  const auto markAt = [&](int day) {
    return xpath(chart, "string(//*[local-name()='rect'][@x='" +
                            std::to_string(check::chartGridLeft + day * check::chartCellWidth) +
                            "' and @height='6' and @y>" + std::to_string(check::chartTop + 170) +
                            "]/@fill)");
  };
  EXPECT_EQ(markAt(31), std::string(check::dayMarkColour(check::otherStationMark)));
  EXPECT_EQ(markAt(2), std::string(check::dayMarkColour(check::repeatMark)));  // January 3
  // January 4 has no finding and so no mark, which shows that marks are not drawn on every day.
  EXPECT_EQ(markAt(3), "");
  EXPECT_EQ(xpath(chart, "count(//*[local-name()='rect'][@width='1'])"), "3");  // Q2, Q3, Q4
  EXPECT_EQ(xpath(chart, "count(//*[@font-size < 11])"), "0");
  // The XPath count sees font-size attributes but not sizes set by the style sheet, so the class
  // rule is looked up in the text of the file.
  EXPECT_NE(readFile(chart).find(".small { font-size: 11px; }"), std::string::npos);
  EXPECT_NE(check::missingHoursColour(0), check::missingHoursColour(1));
}

// A file name that is not XML text, an encoded surrogate among its bytes,
// is shown in the chart without breaking it.
TEST(CheckRun, ChartOfAFileWhoseNameIsNotXmlTextIsWellFormed) {
  if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  TempDir dir;
  // After the e come three sequences that XML cannot hold: the surrogate U+D800, the noncharacter
  // U+FFFF, and a four-byte form for U+110000, beyond the last code point.
  const std::string name = "e\xED\xA0\x80\xEF\xBF\xBF\xF4\x90\x80\x80.dat";
  writeFile(dir.file(name), firstQuarterWithFaults());
  const RunResult run = runCheck({"--chart", "obs.svg", name}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardError);
  EXPECT_EQ(std::system(("xmllint --noout '" + dir.file("obs.svg") + "'").c_str()), 0);
}

// The verdict names every quarter below the threshold, however many.
TEST(CheckRun, VerdictNamesEveryQuarterBelowTheThreshold) {
  std::string text;
  for (int year = 1950; year <= 1969; ++year) {
    // One day of records a year leaves each first quarter with 24 hours and the others with none,
    // so none comes near 90.
    text += hourlyLines(14735, dayOf(year, 1, 1), dayOf(year, 1, 2),
                        [](int) { return testing::completeFields; });
  }
  const RunResult run = runCheck({"-"}, text);
  EXPECT_EQ(run.exitStatus, 1);
  std::string below = "below 90: ";
  for (int year = 1950; year <= 1969; ++year) {
    // The period ends with the quarter of the last record, January 1, 1969, so that year adds its
    // first quarter alone: 19 * 4 + 1 = 77 names in all.
    for (int quarter = 1; quarter <= (year < 1969 ? 4 : 1); ++quarter) {
      if (year > 1950 || quarter > 1) below += ", ";
      below += std::to_string(year) + " Q" + std::to_string(quarter);
    }
  }
  // The clause after the list is part of the text sought, so a list cut short or ended with an
  // ellipsis would not match.
  EXPECT_NE(run.standardOutput.find(below + "; no four consecutive quarters meet 90\r\n"),
            std::string::npos)
      << escapeBytes(run.standardOutput.substr(0, 4000));
}

TEST(CheckRun, ChartsOfSeveralInputsGoIntoAFolderByBaseName) {
  TempDir dir;
  const std::string year = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1990, 1, 1));
  writeFile(dir.file("obs.dat"), year);
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("b")));
  writeFile(dir.file("b/obs.dat"), year);
  // Neither charts nor charts/new exists beforehand, so the run has to create both. The year's
  // text is passed as standard input for the last name, "-".
  const RunResult run =
      runCheck({"--chart", "charts/new", "obs.dat", "b/obs.dat", "-"}, year, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << escapeBytes(run.standardError);
  // Both files have the base name obs, so the second chart takes the suffix -2 and does not
  // overwrite the first; standard input, having no name, becomes stdin.svg.
  for (const std::string name : {"obs.svg", "obs-2.svg", "stdin.svg"}) {
    EXPECT_TRUE(testing::fileExists(dir.file("charts/new/" + name))) << name;
    EXPECT_NE(readFile(dir.file("charts/new/" + name)).find("Station 14735"), std::string::npos);
  }
}

}  // namespace
}  // namespace talven
