// talven-import as its users run it: a file made for each rule, its OUTPUT,
// log, trace and summary compared whole; the files it refuses, each such
// run ending with exit status 2 and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/sha256.h"
#include "import/archive_lines.h"
#include "import/import_runner.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::ArchiveFields;
using testing::archiveFile;
using testing::archiveLineWith;
using testing::bytesOrNone;
using testing::expectRun;
using testing::gzipped;
using testing::messageLines;
using testing::readFile;
using testing::runImport;
using testing::TempDir;
using testing::writeFile;

std::string sha256Of(std::string_view bytes) {
  Sha256 sha;
  sha.add(bytes);
  return sha.finishAsHex();
}

// A report of 2014-01-01 at `time` UTC of `type`, its fields otherwise as
// `change` leaves them.
template <typename Change>
std::string report(std::string time, std::string type, Change change) {
  return archiveLineWith([&](ArchiveFields& f) {
    f.time = time;
    f.type = type;
    change(f);
  });
}
std::string report(std::string time, std::string type) {
  return report(time, type, [](ArchiveFields&) {});
}

// At six hours behind UTC: a synoptic report alone at hour 00; at hour 01
// the routine report at 00:51 before a synoptic one on the hour and a
// special; at hour 02 two specials as near, the earlier line taken; a
// summary of the day, an unreadable line, a report of 2013's local hours,
// one of another station.
const std::vector<std::string> handMadeLines = {
    report("0600", "FM-12",
           [](ArchiveFields& f) {
             f.windType = 'C';
             f.direction = "999";
             f.speed = "0000";
             f.additional = "GF107051990990999999991991";
           }),
    report("0651", "FM-15",
           [](ArchiveFields& f) {
             f.temperatureQuality = '2';
             f.additional = "GD14991+0057959GD22991+0057959";
           }),
    report("0700", "FM-12"),
    report("0712", "FM-16"),
    report("0745", "FM-16",
           [](ArchiveFields& f) {
             f.windType = 'V';
             f.direction = "999";
             f.speed = "0031";
             f.ceiling = "22000";
           }),
    report("0815", "FM-16"),
    report("2359", "SOD"),
    "0000725300948462014010108",
    report("0100", "FM-15"),
    report("0751", "FM-15", [](ArchiveFields& f) { f.wban = "94847"; }),
};

const std::string handMadeOutput = "948461401010001900  0 12 9 6\r\n"
                                   "948461401010101925  3   10  \r\n"
                                   "9484614010102---    6 12    \r\n";

std::string handMadeSummary(const std::string& inputDigest) {
  return "talven-import " + std::string(talvenVersion) +
         "\r\n"
         "options: --time-zone -6 --station 94846 --threshold 90\r\n"
         "input in.gz, SHA-256 " +
         inputDigest +
         "\r\n"
         "output out.dat, SHA-256 " +
         sha256Of(handMadeOutput) +
         "\r\n"
         "log out.dat.log.csv\r\n"
         "trace trace.csv\r\n"
         "station 94846: WBAN 94846, USAF 725300, call letters KORD\r\n"
         "  latitude +41.995, longitude -87.934, elevation 205 m (the values most reports give)\r\n"
         "period 2014-01-01 00 to 2014-01-01 02, local standard time UTC-06:00\r\n"
         "  the local years 2014 of the reports' own dates; two-digit years are read 1950-2049\r\n"
         "\r\n"
         "reports of the station read, by kind:\r\n"
         "  routine                               2\r\n"
         "  synoptic                              2\r\n"
         "  special and other                     3\r\n"
         "  summary of the day or month           1\r\n"
         "  all                                   8\r\n"
         "hours written: 3\r\n"
         "\r\n"
         "lines set aside:\r\n"
         "  unreadable                            1\r\n"
         "  another station                       1\r\n"
         "  a summary of the day or month         1\r\n"
         "  a year outside 1950-2049              0\r\n"
         "  outside the period                    1\r\n"
         "  another report of the hour            3\r\n"
         "\r\n"
         "values, a row of the log each:\r\n"
         "  suspect                               1  (temperature 1)\r\n"
         "  erroneous                             0\r\n"
         "  out-of-range                          0\r\n"
         "  variable                              1  (wind_direction 1)\r\n"
         "  from-layers                           1  (total_cover 1)\r\n"
         "\r\n"
         "OUTPUT, as talven-check judges it:\r\n"
         "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 90\r\n"
         "2014 Q1    2160    0.1    0.1    0.1    0.1    0.1    0.1    0.1      1  no\r\n"
         "\r\n"
         "verdict: below 90: 2014 Q1; the file should not be used for a model run\r\n";
}

// Gzip or plain, the same bytes but the input's digest.
TEST(ImportRun, HandMadeFileGivesEachHourItsReportAndSaysHow) {
  const std::string input = archiveFile(handMadeLines);
  for (const std::string& bytes : {gzipped(input), input}) {
    TempDir dir;
    writeFile(dir.file("in.gz"), bytes);
    const testing::RunResult run =
        runImport({"--time-zone", "-6", "--trace", "trace.csv", "in.gz", "out.dat"}, dir.path());
    expectRun(run, handMadeSummary(sha256Of(bytes)), "", 1);
    EXPECT_EQ(bytesOrNone(dir.file("out.dat")), handMadeOutput);
    EXPECT_EQ(bytesOrNone(dir.file("out.dat.log.csv")),
              "input,line,station,date,hour,field,was,now,rule\r\n"
              "in.gz,8,,,,record,'0000725300948462014010108',,unreadable\r\n"
              "in.gz,2,94846,2014-01-01,01,temperature,'-0111','   ',suspect\r\n"
              "in.gz,2,94846,2014-01-01,01,total_cover,'GD14991','10',from-layers\r\n"
              "in.gz,5,94846,2014-01-01,02,wind_direction,'999','  ',variable\r\n");
    EXPECT_EQ(bytesOrNone(dir.file("trace.csv")),
              "date,hour,input,line,report_type,minutes_from_hour\r\n"
              "2014-01-01,00,in.gz,1,FM-12,0\r\n"
              "2014-01-01,01,in.gz,2,FM-15,-9\r\n"
              "2014-01-01,02,in.gz,5,FM-16,-15\r\n");
  }
  // Standard input, a pipe read once, gives the same OUTPUT.
  TempDir dir;
  const testing::RunResult piped =
      runImport({"--time-zone", "-6", "-", "out.dat"}, dir.path(), gzipped(input));
  EXPECT_EQ(piped.exitStatus, 1) << piped.standardError;
  EXPECT_NE(piped.standardOutput.find("input -, SHA-256 " + sha256Of(gzipped(input))),
            std::string::npos);
  EXPECT_EQ(bytesOrNone(dir.file("out.dat")), handMadeOutput);
}

// An input's name that a spreadsheet would run as a formula is a quoted
// cell with a leading ', in the log and the trace alike.
TEST(ImportRun, AnInputNameThatStartsLikeAFormulaRunsNothing) {
  TempDir dir;
  writeFile(dir.file("@SUM(A1).gz"), gzipped(archiveFile(handMadeLines)));
  runImport({"--time-zone", "-6", "--trace", "trace.csv", "@SUM(A1).gz", "out.dat"}, dir.path());
  const std::string log = bytesOrNone(dir.file("out.dat.log.csv"));
  EXPECT_EQ(log.substr(0, log.find("\r\n", log.find("\r\n") + 2) + 2),
            "input,line,station,date,hour,field,was,now,rule\r\n"
            "\"'@SUM(A1).gz\",8,,,,record,'0000725300948462014010108',,unreadable\r\n");
  const std::string trace = bytesOrNone(dir.file("trace.csv"));
  EXPECT_EQ(trace.substr(0, trace.find("\r\n", trace.find("\r\n") + 2) + 2),
            "date,hour,input,line,report_type,minutes_from_hour\r\n"
            "2014-01-01,00,\"'@SUM(A1).gz\",1,FM-12,0\r\n");
}

// The help is the fixture's, byte for byte; the version line is the
// program's and the build's.
TEST(ImportRun, HelpAndVersionAnswerOnStandardOutput) {
  TempDir dir;
  const std::string help = readFile(std::string(TALVEN_FIXTURES) + "/import/help.txt");
  expectRun(runImport({"--help"}, dir.path()), messageLines(help), "", 0);
  expectRun(runImport({"in.gz", "--version", "--bogus", "-h"}, dir.path()),
            messageLines("talven-import " + std::string(talvenVersion) + "\n"), "", 0);
}

// Each refusal says why on standard error, exits 2 and writes nothing:
// no OUTPUT, no log, and an OUTPUT already there left as it was.
TEST(ImportRun, RefusesWithTheReasonAndWritesNothing) {
  const std::string good = archiveFile(handMadeLines);
  const std::string observations = "9484614010100019 1  0 12 9 6\r\n";
  const std::string synoptic = archiveFile({archiveLineWith([](ArchiveFields& f) {
    f.usaf = "014160";
    f.wban = "99999";
    f.type = "FM-12";
  })});
  const std::string compressed = gzipped(good);
  std::string corrupt = compressed;
  corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
  const struct Case {
    std::string what;
    std::string input;
    std::vector<std::string> words;
    std::string message;
    std::string existingOutput;  // out.dat before the run, when not empty
  } cases[] = {
      {"no time zone",
       good,
       {"in.gz", "out.dat"},
       "talven-import: the station's standard time is needed: give --time-zone H, its hours "
       "from UTC (--time-zone -6 for a station six hours behind UTC), or --utc\n",
       ""},
      {"both",
       good,
       {"--utc", "--time-zone", "0", "in.gz", "out.dat"},
       "talven-import: --time-zone and --utc: give one of them\n",
       ""},
      {"a time zone past -12",
       good,
       {"--time-zone", "-13", "in.gz", "out.dat"},
       "talven-import: --time-zone: '-13' is not hours from UTC from -12 to +14, such as -6, +1 "
       "or +5:30\n",
       ""},
      {"years two digits cannot tell",
       good,
       {"--utc", "--years", "1949-2014", "in.gz", "out.dat"},
       "talven-import: --years: '1949-2014' is not two years from 1950 to 2049 (two-digit years "
       "cannot tell others apart), such as 2014-2015\n",
       ""},
      {"a station of six digits",
       good,
       {"--utc", "--station", "123456", "in.gz", "out.dat"},
       "talven-import: --station: '123456' is not a station number of at most 5 digits\n",
       ""},
      {"no WBAN number",
       synoptic,
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: the station (USAF 014160) has no WBAN number: give the number to "
       "write with --station N\n",
       ""},
      {"OUTPUT a gzip file",
       compressed,
       {"--utc", "in.gz", "in.gz"},
       "talven-import: in.gz: is a gzip file: OUTPUT, the last word, is the observation file to "
       "write\n",
       ""},
      {"OUTPUT archive lines",
       good,
       {"--utc", "in.gz", "out.dat"},
       "talven-import: out.dat: holds archive lines: OUTPUT, the last word, is the observation "
       "file to write\n",
       good},
      {"OUTPUT an input",
       observations,
       {"--utc", "in.gz", "in.gz"},
       "talven-import: in.gz: is an input file\n",
       ""},
      {"an observation file",
       observations,
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: holds 28-column observations, which talven-import does not read: "
       "they "
       "are ready for talven-check\n",
       ""},
      {"an observation file in gzip",
       gzipped(observations),
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: holds 28-column observations, which talven-import does not read: "
       "they "
       "are ready for talven-check\n",
       ""},
      {"UTF-16",
       std::string("\xff\xfe", 2) + "0\0" + "2\0",
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: is UTF-16 text, two bytes a character, which talven-import does not "
       "read: save it as plain text\n",
       ""},
      {"a truncated gzip stream",
       compressed.substr(0, compressed.size() - 12),
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: the gzip stream ends early: the file is truncated\n",
       ""},
      {"no line reads",
       archiveFile({archiveLineWith([](ArchiveFields& f) { f.time = "1299"; }),
                    archiveLineWith([](ArchiveFields& f) { f.time = "2460"; })}),
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: no line reads as an archive report\n",
       ""},
      {"an empty file",
       "",
       {"--utc", "in.gz", "out.dat"},
       "talven-import: in.gz: no line reads as an archive report\n",
       ""},
      {"no hour to write",
       good,
       {"--utc", "--years", "2015-2016", "in.gz", "out.dat"},
       "talven-import: out.dat: no hour of the period has a report: nothing written\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile(dir.file("in.gz"), c.input);
    if (!c.existingOutput.empty()) writeFile(dir.file("out.dat"), c.existingOutput);
    expectRun(runImport(c.words, dir.path()), "", messageLines(c.message), 2);
    EXPECT_EQ(bytesOrNone(dir.file("out.dat")),
              c.existingOutput.empty() ? "(none)" : c.existingOutput);
    EXPECT_EQ(bytesOrNone(dir.file("out.dat.log.csv")), "(none)");
    EXPECT_EQ(readFile(dir.file("in.gz")), c.input);
  }
  // A corrupt stream names zlib's reason.
  TempDir dir;
  writeFile(dir.file("in.gz"), corrupt);
  const testing::RunResult run = runImport({"--utc", "in.gz", "out.dat"}, dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError.rfind("talven-import: in.gz: the gzip stream is corrupt", 0), 0u)
      << run.standardError;
  EXPECT_EQ(bytesOrNone(dir.file("out.dat")), "(none)");
}

// The summary from its station line on: what follows the files' names
// and digests.
std::string summaryFromStation(const std::string& summary) {
  const std::size_t station = summary.find("\r\nstation ");
  return station == std::string::npos ? summary : summary.substr(station + 2);
}

// Excerpts of the two real station-years, a few days each: every kind of
// report, calms, variable winds, a suspect value, layers, the hours of the
// year before; OUTPUT, the log, the trace and the summary as they were
// checked against the reports' own text.
TEST(ImportRun, RealExcerptsGiveTheirCheckedFilesGzipOrPlain) {
  const struct {
    std::string name;
    std::vector<std::string> options;
    int status;
  } excerpts[] = {
      {"725300-94846-2014", {"--time-zone", "-6"}, 1},
      {"014160-99999-2016", {"--time-zone", "+1", "--station", "1416"}, 1},
  };
  for (const auto& excerpt : excerpts) {
    SCOPED_TRACE(excerpt.name);
    const std::string fixture =
        std::string(TALVEN_FIXTURES) + "/import/" + excerpt.name + "-excerpt";
    const std::string plain = readFile(fixture);
    for (const std::string& bytes : {gzipped(plain), plain}) {
      TempDir dir;
      const std::string input = excerpt.name + ".gz";
      writeFile(dir.file(input), bytes);
      std::vector<std::string> words = excerpt.options;
      words.insert(words.end(), {"--trace", "out.trace.csv", input, "out.dat"});
      const testing::RunResult run = runImport(words, dir.path());
      EXPECT_EQ(run.exitStatus, excerpt.status);
      EXPECT_EQ(run.standardError, "");
      EXPECT_NE(run.standardOutput.find("input " + input + ", SHA-256 " + sha256Of(bytes) + "\r\n"),
                std::string::npos);
      EXPECT_EQ(summaryFromStation(run.standardOutput), readFile(fixture + ".summary"));
      EXPECT_EQ(bytesOrNone(dir.file("out.dat")), readFile(fixture + ".dat"));
      EXPECT_EQ(bytesOrNone(dir.file("out.dat.log.csv")), readFile(fixture + ".log.csv"));
      EXPECT_EQ(bytesOrNone(dir.file("out.trace.csv")), readFile(fixture + ".trace.csv"));
    }
  }
}

std::string reportOn(std::string date, std::string time, std::string type,
                     std::string temperature) {
  return archiveLineWith([&](ArchiveFields& f) {
    f.date = date;
    f.time = time;
    f.type = type;
    f.temperature = temperature;
  });
}

// Two consecutive station-years join at the boundary: the hours of the
// first year that the second file's reports fall in are kept, and an hour
// takes the better report whichever file holds it, the input named first
// on a tie.
TEST(ImportRun, ConsecutiveFilesJoinAtTheYearsBoundary) {
  TempDir dir;
  writeFile(dir.file("a.gz"), gzipped(archiveFile({
                                  reportOn("20141231", "2251", "FM-15", "+0010"),
                                  reportOn("20141231", "2300", "FM-12", "+0020"),
                                  reportOn("20141231", "2351", "FM-15", "+0030"),
                              })));
  writeFile(dir.file("b.gz"), gzipped(archiveFile({
                                  reportOn("20141231", "2251", "FM-15", "+0040"),
                                  reportOn("20150101", "0000", "FM-12", "+0050"),
                                  reportOn("20150101", "0051", "FM-15", "+0060"),
                                  reportOn("20150101", "0651", "FM-15", "+0070"),
                              })));
  const testing::RunResult run =
      runImport({"--time-zone", "-6", "--trace", "t.csv", "a.gz", "b.gz", "out.dat"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  EXPECT_EQ(bytesOrNone(dir.file("out.dat")), "948461412311701925  3 34    \r\n"
                                              "948461412311801925  3 37    \r\n"
                                              "948461412311901925  3 43    \r\n"
                                              "948461501010101925  3 45    \r\n");
  EXPECT_EQ(bytesOrNone(dir.file("t.csv")), "date,hour,input,line,report_type,minutes_from_hour\r\n"
                                            "2014-12-31,17,a.gz,1,FM-15,-9\r\n"
                                            "2014-12-31,18,a.gz,3,FM-15,-9\r\n"
                                            "2014-12-31,19,b.gz,3,FM-15,-9\r\n"
                                            "2015-01-01,01,b.gz,4,FM-15,-9\r\n");
  EXPECT_NE(run.standardOutput.find("  the local years 2014-2015 of the reports' own dates;"),
            std::string::npos);
  EXPECT_NE(run.standardOutput.find("  another report of the hour            3\r\n"),
            std::string::npos);
}

// The station is the pair with the most reports, wherever its first one
// stands; --station sets only the number written, and --years the local
// years kept.
TEST(ImportRun, TheStationIsThePairWithTheMostReports) {
  const auto of = [](std::string wban, std::string time) {
    return archiveLineWith([&](ArchiveFields& f) {
      f.wban = wban;
      f.time = time;
    });
  };
  TempDir dir;
  writeFile(dir.file("in"),
            archiveFile({of("11111", "0651"), of("22222", "0751"), of("22222", "0851"),
                         of("11111", "0951"), of("22222", "1051")}));
  const testing::RunResult run = runImport({"--utc", "in", "out.dat"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  EXPECT_EQ(bytesOrNone(dir.file("out.dat")), "222221401010801925  3 12    \r\n"
                                              "222221401010901925  3 12    \r\n"
                                              "222221401011101925  3 12    \r\n");
  EXPECT_NE(run.standardOutput.find("  another station                       2\r\n"),
            std::string::npos);
  const testing::RunResult numbered = runImport(
      {"--utc", "--station", "00042", "--years", "2014-2014", "in", "other.dat"}, dir.path());
  EXPECT_EQ(numbered.exitStatus, 1) << numbered.standardError;
  EXPECT_EQ(bytesOrNone(dir.file("other.dat")).substr(0, 13), "0004214010108");
  EXPECT_NE(numbered.standardOutput.find("  the local years 2014 (--years);"), std::string::npos);
}

// Thousands of hours whose first report, a special with a suspect
// temperature, gives way to the routine report read later: the log holds
// the rows of the reports written, none of those set aside.
TEST(ImportRun, TheLogHoldsOnlyTheRowsOfTheReportsWritten) {
  constexpr int hours = 5000;
  const auto at = [](int hour, std::string minute, std::string type, bool routine) {
    char date[32];
    char time[32];
    const int day = hour / 24;  // days from 2014-01-01, all of them within 2014
    int month = 1;
    int dayOfMonth = day + 1;
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (dayOfMonth > lengths[month - 1]) dayOfMonth -= lengths[month++ - 1];
    std::snprintf(date, sizeof date, "2014%02d%02d", month, dayOfMonth);
    std::snprintf(time, sizeof time, "%02d%s", hour % 24, minute.c_str());
    return archiveLineWith([&](ArchiveFields& f) {
      f.date = date;
      f.time = time;
      f.type = type;
      if (routine) {
        f.windType = 'V';
        f.direction = "999";
      } else {
        f.temperatureQuality = '2';
      }
    });
  };
  std::vector<std::string> lines;
  for (int hour = 0; hour < hours; ++hour) lines.push_back(at(hour, "05", "FM-16", false));
  for (int hour = 0; hour < hours; ++hour) lines.push_back(at(hour, "10", "FM-15", true));
  TempDir dir;
  writeFile(dir.file("in"), archiveFile(lines));
  const testing::RunResult run = runImport({"--utc", "in", "out.dat"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.standardError;
  const std::string log = bytesOrNone(dir.file("out.dat.log.csv"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), hours + 1);
  EXPECT_EQ(log.find(",suspect\r\n"), std::string::npos);
  EXPECT_NE(run.standardOutput.find("  suspect                               0\r\n"),
            std::string::npos);
  EXPECT_NE(run.standardOutput.find(
                "  variable                           5000  (wind_direction 5000)\r\n"),
            std::string::npos);
  EXPECT_NE(run.standardOutput.find("  another report of the hour         5000\r\n"),
            std::string::npos);
}

testing::RunResult runIn(const std::string& program, const std::vector<std::string>& words,
                         const TempDir& dir, const std::string& typed = {}) {
  testing::RunOptions options;
  options.executable = program;
  options.arguments = words;
  options.workingDirectory = dir.path();
  options.standardInput = typed;
  return testing::runProgram(options);
}

// The quarter table of a report: its header line and every row after it.
std::string quarterTable(const std::string& report) {
  const std::size_t start = report.find("quarter   hours");
  if (start == std::string::npos) return "(no table)";
  const std::size_t end = report.find("\r\n\r\n", start);
  std::string table = report.substr(start, end - start);
  // talven-check's report lists the quarters below the threshold after its rows.
  const std::size_t below = table.find(" below ");
  if (below != std::string::npos) table.erase(table.rfind("\r\n", below));
  return table;
}

// The chain, each step reading what the one before wrote: talven-import,
// talven-check, talven-fill, talven's expansion, and talven-check on the
// cards, whose quarters are those talven-import's summary gave (each
// below the threshold in a few days' excerpt).
TEST(ImportRun, TheChainFromTheArchiveToCards) {
  TempDir dir;
  writeFile(dir.file("725300-94846-2014.gz"),
            gzipped(readFile(std::string(TALVEN_FIXTURES) + "/import/725300-94846-2014-excerpt")));
  const testing::RunResult imported =
      runImport({"--time-zone", "-6", "725300-94846-2014.gz", "ord.dat"}, dir.path());
  ASSERT_EQ(imported.exitStatus, 1) << imported.standardError;
  const testing::RunResult checked = runIn(TALVEN_CHECK_BINARY, {"ord.dat"}, dir);
  EXPECT_EQ(checked.exitStatus, 1) << checked.standardError;
  EXPECT_NE(checked.standardOutput.find("verdict: expands cleanly; in sequence;"),
            std::string::npos)
      << checked.standardOutput;
  EXPECT_EQ(quarterTable(checked.standardOutput), quarterTable(imported.standardOutput));
  const testing::RunResult filled = runIn(TALVEN_FILL_BINARY, {"ord.dat", "filled.dat"}, dir);
  EXPECT_EQ(filled.exitStatus, 1) << filled.standardError;
  const testing::RunResult expanded = runIn(TALVEN_BINARY, {"filled.dat", "ord.cd144"}, dir, "1\n");
  EXPECT_EQ(expanded.exitStatus, 0) << expanded.standardError;
  EXPECT_EQ(expanded.standardError, "");
  const testing::RunResult cards = runIn(TALVEN_CHECK_BINARY, {"--cards", "ord.cd144"}, dir);
  EXPECT_EQ(cards.exitStatus, 1) << cards.standardError;
  EXPECT_EQ(quarterTable(cards.standardOutput), quarterTable(imported.standardOutput));
}

}  // namespace
}  // namespace talven
