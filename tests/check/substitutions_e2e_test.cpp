// talven-check on talven-fill's OUTPUT with the log and the summary of the
// fill: the report and the page after substitution, and every way the
// three files can fail to belong together, refused before anything is
// written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "core/sha256.h"
#include "fill/fill_runner.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::at;
using testing::escapeBytes;
using testing::expectRun;
using testing::folderBytes;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Gives the digest a summary must carry for a file. It is worked out from the bytes at hand, so no
// expected text holds a fixed digest of a fixture.
std::string sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.add(bytes);
  return hash.finishAsHex();
}

// A temperature and a wind direction missing an hour each, and an hour
// with no record, all filled.
const std::string input = at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") +
                          at(1, 2, "100   12 48 8 4") + at(1, 3, "10027 12 50 8 4") +
                          at(1, 5, "100   12 48 6 4");

// The threshold has to be the one the fill was run with, or the summary is refused. It is 0
// because six hours of a quarter's 2,184 could never meet a useful one, and the run is to end with
// status 0. The log's name is the one talven-fill chooses when it is given none: OUTPUT with
// .log.csv added.
const std::vector<std::string> pageOfOutput = {
    "--threshold", "0",      "--fill-log", "out.dat.log.csv", "--fill-summary",
    "out.summary", "--html", "out.html",   "out.dat"};

// in.dat filled into out.dat, its log and out.summary.
void fillInput(const TempDir& dir) {
  // Leaves four files in the folder: in.dat, out.dat, out.dat.log.csv and out.summary. The tests
  // below depend on these names.
  writeFile(dir.file("in.dat"), input);
  const RunResult fill = testing::runFill(
      {"--threshold", "0", "--summary", "out.summary", "in.dat", "out.dat"}, {}, dir.path());
  // A fatal assertion returns from this helper alone, which must therefore return void. The fill's
  // own messages are shown, as a failed fill would otherwise appear only as missing files later.
  ASSERT_EQ(fill.exitStatus, 0) << escapeBytes(fill.standardError);
}

// The lines of the report every page of out.dat shows alike after the
// verdict's: the lists of findings.
const std::string findingsOfOutput = "lines on which the expansion stops: none\r\n"
                                     "values whose card field does not read back the same: none\r\n"
                                     "card lines among the observations: none\r\n"
                                     "hours with no record: 2178, in 2 stretches\r\n"
                                     "  1989-04-01 00 to 1989-05-31 23, 1464 hours\r\n"
                                     "  1989-06-01 06 to 1989-06-30 23, 714 hours\r\n"
                                     "repeated hours: none\r\n"
                                     "records out of order: none\r\n"
                                     "records of another station: none\r\n"
                                     "impossible dates: none\r\n"
                                     "blank lines (the expansion writes a card of zeros): none\r\n"
                                     "records missing both cloud covers: none\r\n"
                                     "range notes: none\r\n";

// The values follow from the neighbouring hours. At 01 the temperature lies between 45 and 48, and
// 46.5 is written as 47; at 04 it lies between 50 and 48, giving 49. The ceiling 100 and the cover
// 8 at 04 repeat hour 03. The direction at 02 has 27 on both sides. At 04 it stays missing,
// because hour 05 has none either, so wdir and joint count 4 hours (0.2) where the others count 6
// (0.3).
TEST(Substitutions, TheReportAndThePageOfAFillsOutputListEachValueSubstitutedByRule) {
  TempDir dir;
  fillInput(dir);
  const RunResult run = runCheck(pageOfOutput, {}, dir.path());
  // The missing-hour table shows what the fill left. Opaque cover at 04 is a gap of one hour
  // between valid ones, hence the leading 1. The directions missing at 04 and 05 run on into the
  // hours with no record, so they lengthen that stretch and make no new one. The hours with no
  // record add up: 1464 + 714 = 2178, which is 2184 less the 6 lines.
  expectRun(run,
            "file out.dat\r\n"
            "after substitution: talven-fill's output of in.dat, SHA-256 " +
                sha256Of(input) +
                "\r\n"
                "substituted: 6 values, by the log out.dat.log.csv; the figures are after "
                "substitution, the verdict the input's before it, by the summary out.summary\r\n"
                "read as 28-column observations (--cards reads it as card images)\r\n"
                "station 14735, 1989-06-01 00 to 1989-06-01 05, 6 lines read, 6 hours counted\r\n"
                "period 1989-04-01 to 1989-06-30, 2184 hours, 2178 with no record; hours 0-23\r\n"
                "\r\n"
                "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 0"
                "  substituted\r\n"
                "1989 Q2    2184    0.2    0.3    0.3    0.3    0.3    0.3    0.2      0  yes    "
                "            6\r\n"
                "opaque covers the expansion derives from the ceiling: 0 (missing cloud cover "
                "here, a valid cover on the cards)\r\n"
                "the threshold judges wdir, wspd, temp, stab and joint; ceil and cloud are shown, "
                "not judged on their own: they count through stab and joint\r\n"
                "\r\n"
                "verdict: expands cleanly; in sequence; the input before substitution: every "
                "quarter meets 0; no four consecutive quarters meet 0\r\n"
                "\r\n"
                "stretches of missing hours (of 1/2/3-6/7-24/25+ hours; a stretch counts in the "
                "quarter of its first hour):\r\n"
                "quarter  ceil       wdir       wspd       temp       total      opaque\r\n"
                "1989 Q2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  1/0/0/0/2\r\n"
                "period   0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  1/0/0/0/2\r\n"
                "\r\n"
                "values substituted: 6, by 3 rules\r\n"
                "substituted by mean: 3\r\n"
                "  1989-06-01 01 temperature ' 47'\r\n"
                "  1989-06-01 04 wind_speed ' 12'\r\n"
                "  1989-06-01 04 temperature ' 49'\r\n"
                "substituted by shorter-arc: 1\r\n"
                "  1989-06-01 02 wind_direction '27'\r\n"
                "substituted by persistence: 2\r\n"
                "  1989-06-01 04 ceiling '100'\r\n"
                "  1989-06-01 04 total_cover ' 8'\r\n" +
                findingsOfOutput,
            "", 0);
  const std::string page = readFile(dir.file("out.html"));
  // The page wraps a blank inside a quoted value in this element, so each value with a leading
  // space is expected in two pieces around it.
  const std::string blank = "<span class=\"blank\"> </span>";
  // Each part is long enough to fix the order too: the one for the substitutions runs from its
  // heading, through the rules in the report's order, up to the heading of the findings.
  for (const std::string& part : {
           std::string("<h1>talven-check: out.dat, after substitution</h1>\n"),
           std::string("<th>below 0</th><th>substituted</th></tr>\n"),
           std::string("<td class=\"fails-text\"></td><td>6</td></tr>\n"),
           std::string("<h2>Substitutions</h2>\n<p>values substituted: 6, by 3 rules</p>\n"
                       "<h3>substituted by mean: 3</h3>\n<ul>\n"
                       "<li>1989-06-01 01 temperature &apos;" +
                       blank +
                       "47&apos;</li>\n"
                       "<li>1989-06-01 04 wind_speed &apos;" +
                       blank +
                       "12&apos;</li>\n"
                       "<li>1989-06-01 04 temperature &apos;" +
                       blank +
                       "49&apos;</li>\n</ul>\n"
                       "<h3>substituted by shorter-arc: 1</h3>\n<ul>\n"
                       "<li>1989-06-01 02 wind_direction &apos;27&apos;</li>\n</ul>\n"
                       "<h3>substituted by persistence: 2</h3>\n<ul>\n"
                       "<li>1989-06-01 04 ceiling &apos;100&apos;</li>\n"
                       "<li>1989-06-01 04 total_cover &apos;" +
                       blank +
                       "8&apos;</li>\n</ul>\n"
                       "<h2>Findings</h2>\n"),
           std::string("<p class=\"verdict fit\">verdict: expands cleanly; in sequence; the "
                       "input before substitution: every quarter meets 0; no four consecutive "
                       "quarters meet 0</p>\n"),
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // Without xmllint only this last check is left out, and the test still counts as passed, not
  // skipped.
  if (std::system("xmllint --version > /dev/null 2>&1") == 0) {
    // The page holds no tag beyond the chart's SVG that an HTML parser
    // does not know.
    testing::RunOptions xmllint;
    xmllint.executable = "/bin/sh";
    // The shell joins the parser's messages to standard output, where the loop below reads them.
    xmllint.arguments = {"-c", "xmllint --html --noout out.html 2>&1"};
    xmllint.workingDirectory = dir.path();
    const std::string parsed = testing::runProgram(xmllint).standardOutput;
    std::string others;
    // Here the name is a position in the text and hides the helper that builds records. The search
    // resumes one character on, so each message is met once.
    for (std::size_t at = parsed.find("error : "); at != std::string::npos;
         at = parsed.find("error : ", at + 1)) {
      // Cutting from "error : " to the end of the line drops the file name and position before it,
      // leaving text that can be compared whole.
      const std::string line = parsed.substr(at, parsed.find('\n', at) - at);
      bool known = false;
      // libxml2's HTML parser reports SVG elements as invalid tags although browsers accept them.
      // Only these exact messages are let through; an element newly used in the chart has to be
      // added here.
      for (const std::string tag : {"svg", "rect", "text", "circle", "g", "path"}) {
        known = known || line == "error : Tag " + tag + " invalid";
      }
      if (!known) others += line + "\n";
    }
    // Comparing with an empty string, not counting, makes a failure print the messages that were
    // not expected.
    EXPECT_EQ(others, "");
  }
}

// Each case changes one file of a fill that matched, or runs on another
// FILE, and is refused with the first mismatch: no page, every file as it
// was, status 2.
TEST(Substitutions, ALogOrASummaryNotOfFileIsRefusedWithTheFirstMismatch) {
  // Each `from` in `changed` replaced by its `to`; an empty `from` adds
  // `to` at the end.
  struct Change {
    // The pairs are applied in order, each to the text the one before it left. An empty `to`
    // deletes what was found.
    std::string from, to;
  };
  struct Case {
    std::string name;
    std::string file;     // FILE
    // Empty when the case changes no file and differs only in FILE or in the threshold.
    std::string changed;  // the file changed
    std::vector<Change> changes;
    std::string threshold;
    std::string message;
  };
  // The fill runs once; each case works on its own copies of the results, so the cases cannot
  // affect one another.
  TempDir made;
  fillInput(made);
  const std::string output = readFile(made.file("out.dat"));
  // Must equal the summary's line to the byte, line end included, for the case that deletes it to
  // find it.
  const std::string outputLine = "output out.dat, SHA-256 " + sha256Of(output) + "\r\n";
  const Case cases[] = {
      {"the summary of another file",
       "in.dat",
       "",
       {},
       "0",
       "talven-check: out.summary: is the summary of output out.dat, SHA-256 " + sha256Of(output) +
           ", not of in.dat, SHA-256 " + sha256Of(input) + "\n"},
      {"a row that says another value than FILE holds",
       "out.dat",
       "out.dat.log.csv",
       {{"' 49',mean", "' 48',mean"}},
       "0",
       "talven-check: out.dat.log.csv: line 7 does not match out.dat: temperature at 1989-06-01 "
       "04 is ' 49' there, ' 48' in the log\n"},
      {"the first mismatch by the log's lines; a record whole",
       "out.dat",
       "out.dat.log.csv",
       {{"'1473589060104100   12 49 8  '", "'1473589060104100   12 49 8 0'"},
        {"'27',shorter-arc", "'26',shorter-arc"}},
       "0",
       "talven-check: out.dat.log.csv: line 3 does not match out.dat: wind_direction at "
       "1989-06-01 02 is '27' there, '26' in the log\n"},
      {"a record whole",
       "out.dat",
       "out.dat.log.csv",
       {{"'1473589060104100   12 49 8  '", "'1473589060104100   12 49 8 0'"}},
       "0",
       "talven-check: out.dat.log.csv: line 4 does not match out.dat: the record at 1989-06-01 04 "
       "is '1473589060104100   12 49 8  ' there, '1473589060104100   12 49 8 0' in the log\n"},
      {"a row at an hour FILE has no record of",
       "out.dat",
       "out.dat.log.csv",
       {{"", ",14735,1989-06-02,00,ceiling,'   ','100',persistence\r\n"}},
       "0",
       "talven-check: out.dat.log.csv: line 10 does not match out.dat: it has no record at "
       "1989-06-02 00\n"},
      {"a log of another header",
       "out.dat",
       "out.dat.log.csv",
       {{"line,station", "input,line,station"}},
       "0",
       "talven-check: out.dat.log.csv: is no talven-fill log: its first line is not "
       "\"line,station,date,hour,field,was,now,rule\" (with or without \",source\" after it)\n"},
      {"a row of another number of fields",
       "out.dat",
       "out.dat.log.csv",
       {{"' 47',mean", "' 47',mean,"}},
       "0",
       "talven-check: out.dat.log.csv: line 2 is no row of a talven-fill log: 8 fields, the first "
       "the input line's number\n"},
      {"a summary with no output line",
       "out.dat",
       "out.summary",
       {{outputLine, ""}},
       "0",
       "talven-check: out.summary: is no whole talven-fill summary: it names no output with its "
       "SHA-256\n"},
      {"a threshold other than the fill's",
       "out.dat",
       "",
       {},
       "90",
       "talven-check: out.summary: judged the input before substitution by --threshold 0, this "
       "run by 90: give --threshold 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const std::string name : {"in.dat", "out.dat", "out.dat.log.csv", "out.summary"}) {
      std::string text = readFile(made.file(name));
      // The conditional yields a temporary list, a copy of the changes or an empty one. The
      // range-for keeps it alive for the whole loop, so the reference to each change stays valid.
      for (const Change& change : name == c.changed ? c.changes : std::vector<Change>{}) {
        // For an empty `from` the position is the end of the text and the length replaced is 0, so
        // the same replace call appends. Otherwise the first match alone is changed.
        const std::size_t at = change.from.empty() ? text.size() : text.find(change.from);
        // If the fill's wording changes, `from` is no longer found. The test stops here, as the
        // case would otherwise run on an unaltered file and fail with a misleading message.
        ASSERT_NE(at, std::string::npos) << change.from;
        text.replace(at, change.from.size(), change.to);
      }
      writeFile(dir.file(name), text);
    }
    // Taken after the changes are written, so that only what talven-check does can make a
    // difference.
    const auto before = folderBytes(dir.path());
    // The slash at the end makes pages a folder even for one FILE. Neither it nor a page in it may
    // exist afterwards.
    const RunResult run = runCheck({"--threshold", c.threshold, "--fill-log", "out.dat.log.csv",
                                    "--fill-summary", "out.summary", "--html", "pages/", c.file},
                                   {}, dir.path());
    expectRun(run, "", c.message, 2);
    EXPECT_EQ(folderBytes(dir.path()), before);
  }
}

// A log as another fill may write it: the source column, and rules of
// its own, with a verdict that fails before substitution.
TEST(Substitutions, ALogWithTheSourceColumnAndAnyRuleWordIsRead) {
  TempDir dir;
  // These lines already hold the values the log calls substituted. No fill is run: the log and the
  // summary are written by hand to match.
  const std::string output = at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 46 8 4") +
                             at(1, 2, "10027 12 47 8 4") + at(1, 3, "10031 14 48 8 4");
  writeFile(dir.file("out.dat"), output);
  writeFile(dir.file("log.csv"),
            "line,station,date,hour,field,was,now,rule,source\r\n"
            "2,14735,1989-06-01,01,temperature,'   ',' 46',interpolated,\r\n"
            "3,14735,1989-06-01,02,temperature,'   ',' 47',interpolated,\r\n"
            "4,14735,1989-06-01,03,wind_direction,'  ','31',from-station,14740\r\n"
            "4,14735,1989-06-01,03,wind_speed,'   ',' 14',from-station,14740\r\n"
            "4,14735,1989-06-01,03,temperature,'4 8',' 48',rewritten,\r\n");
  // Only the output's digest has to be true, because out.dat is the file at hand; in.dat and
  // near.dat do not exist here. The verdict stands on two lines, and the report joins both into
  // its own. The lines on the donor and the gaps are accepted without appearing in the report.
  writeFile(dir.file("summary.txt"),
            "talven-fill " + std::string(talvenVersion) +
                "\r\n"
                "options: --station 14735 --fill short --threshold 90\r\n"
                "input in.dat, SHA-256 " +
                std::string(64, '0') + "\r\noutput out.dat, SHA-256 " + sha256Of(output) +
                "\r\n"
                "log log.csv\r\n"
                "donor near.dat, SHA-256 " +
                std::string(64, '1') +
                "\r\n"
                "\r\n"
                "verdict before substitution: below 90: 1989 Q2; the file should not be used for "
                "a model run\r\n"
                "before substitution, no four consecutive quarters meet 90\r\n"
                "gaps of temperature: 1 of 2 hours\r\n");
  // No --threshold is given, so the run's own 90 has to agree with the one in the summary's
  // options.
  const RunResult run = runCheck(
      {"--fill-log", "log.csv", "--fill-summary", "summary.txt", "out.dat"}, {}, dir.path());
  // Ninety per cent of 2,184 hours is 1965.6, so 1966 must be valid. Four are, which leaves the
  // 1962 wanted for each judged figure. Status 1 goes with a verdict that fails, even though the
  // three files belong together.
  expectRun(run,
            "file out.dat\r\n"
            "after substitution: talven-fill's output of in.dat, SHA-256 " +
                std::string(64, '0') +
                "\r\n"
                "substituted: 4 values, by the log log.csv; the figures are after substitution, "
                "the verdict the input's before it, by the summary summary.txt\r\n"
                "read as 28-column observations (--cards reads it as card images)\r\n"
                "station 14735, 1989-06-01 00 to 1989-06-01 03, 4 lines read, 4 hours counted\r\n"
                "period 1989-04-01 to 1989-06-30, 2184 hours, 2180 with no record; hours 0-23\r\n"
                "\r\n"
                "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 90"
                "  substituted\r\n"
                "1989 Q2    2184    0.2    0.2    0.2    0.2    0.2    0.2    0.2      0  no     "
                "             4\r\n"
                "1989 Q2 below 90: wants 1962 more valid hours of wdir, 1962 of wspd, 1962 of "
                "temp, 1962 of stab, 1962 of joint\r\n"
                "opaque covers the expansion derives from the ceiling: 0 (missing cloud cover "
                "here, a valid cover on the cards)\r\n"
                "the threshold judges wdir, wspd, temp, stab and joint; ceil and cloud are shown, "
                "not judged on their own: they count through stab and joint\r\n"
                "\r\n"
                "verdict: expands cleanly; in sequence; the input before substitution: below 90: "
                "1989 Q2; the file should not be used for a model run; no four consecutive "
                "quarters meet 90\r\n"
                "\r\n"
                "stretches of missing hours (of 1/2/3-6/7-24/25+ hours; a stretch counts in the "
                "quarter of its first hour):\r\n"
                "quarter  ceil       wdir       wspd       temp       total      opaque\r\n"
                "1989 Q2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2\r\n"
                "period   0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2\r\n"
                "\r\n"
                "values substituted: 4, by 2 rules\r\n"
                "substituted by interpolated: 2\r\n"
                "  1989-06-01 01 temperature ' 46'\r\n"
                "  1989-06-01 02 temperature ' 47'\r\n"
                "substituted by from-station: 2\r\n"
                "  1989-06-01 03 wind_direction '31'\r\n"
                "  1989-06-01 03 wind_speed ' 14'\r\n"
                "lines on which the expansion stops: none\r\n"
                "values whose card field does not read back the same: none\r\n"
                "card lines among the observations: none\r\n"
                "hours with no record: 2180, in 2 stretches\r\n"
                "  1989-04-01 00 to 1989-05-31 23, 1464 hours\r\n"
                "  1989-06-01 04 to 1989-06-30 23, 716 hours\r\n"
                "repeated hours: none\r\n"
                "records out of order: none\r\n"
                "records of another station: none\r\n"
                "impossible dates: none\r\n"
                "blank lines (the expansion writes a card of zeros): none\r\n"
                "records missing both cloud covers: none\r\n"
                "range notes: none\r\n",
            "", 1);
}

// The log and the summary are of one OUTPUT, read before the check: one
// FILE, a file, in a report that can show them.
TEST(Substitutions, TheOptionsAreRefusedUnlessTheyNameOneFileReportedInFull) {
  const std::string both = "--fill-log and --fill-summary: give both, the log and the summary "
                           "of the fill that wrote FILE";
  // None of these files is made. The expected messages speak of the options and not of a missing
  // file, so the words must be refused before a file is opened. The first two cases leave out one
  // option each, and both get the same message.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--fill-log", "l.csv", "out.dat"}, both},
      {{"--fill-summary", "s.txt", "out.dat"}, both},
      {{"--fill-log", "l.csv", "--fill-summary", "s.txt", "a.dat", "b.dat"},
       "--fill-log: takes one FILE, the fill's OUTPUT; 2 given"},
      {{"--fill-log", "l.csv", "--fill-summary", "s.txt", "-"},
       "--fill-log: FILE must name the fill's OUTPUT, not standard input"},
      {{"--csv", "--fill-log", "l.csv", "--fill-summary", "s.txt", "out.dat"},
       "--fill-log and --csv: the CSV rows have no place for substitutions"},
  };
  for (const auto& [words, message] : cases) {
    // An empty standard output matters in the --csv case too: not even the header row may be
    // written before the refusal.
    expectRun(runCheck(words), "", "talven-check: " + message + "\n", 2);
  }
}

}  // namespace
}  // namespace talven
