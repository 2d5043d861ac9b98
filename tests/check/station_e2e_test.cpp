// Which station and which years talven-check judges: the station with the
// most records (or the one --station names), the quarters of its records
// (or every quarter of the years --years names), and a CSV row for every
// file named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::escapeBytes;
using testing::hourlyLines;
using testing::observationLine;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr std::string_view csvHeader =
    "file,station,year,quarter,hours,wind_direction,wind_speed,temperature,ceiling,cloud_cover,"
    "stability,joint,meets_threshold\r\n";

std::string lineOf(int station, int year, int month, int day, int hour) {
  return observationLine(station, year, month, day, hour) + "\r\n";
}

// A stray record of another station on the first line, and a last quarter
// of another station's records: the file is the station with the most
// records, and the verdict names the others.
TEST(StationChoice, TheStationWithTheMostRecordsIsTheFiles) {
  const std::string text = lineOf(99999, 89, 1, 1, 0) +
                           hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 10, 1)) +
                           hourlyLines(23174, dayOf(1989, 10, 1), dayOf(1990, 1, 1));
  const RunResult run = runCheck({"-"}, text);
  EXPECT_EQ(run.exitStatus, 1);
  const std::string& report = run.standardOutput;
  EXPECT_TRUE(report.starts_with(
      "file -\r\n"
      "read as 28-column observations (--cards reads it as card images)\r\n"
      "station 14735, 1989-01-01 00 to 1989-09-30 23, 8761 lines read, 6552 hours counted\r\n"
      "period 1989-01-01 to 1989-09-30, 6552 hours, 0 with no record; hours 0-23\r\n"))
      << escapeBytes(report);
  EXPECT_NE(report.find("verdict: expands cleanly; not in sequence (records of another station: "
                        "2209); every quarter meets 90; no four consecutive quarters meet 90\r\n"),
            std::string::npos)
      << escapeBytes(report);
  EXPECT_NE(report.find("records of another station: 2209, in 2 stretches\r\n"
                        "  line 1, station 99999\r\n"
                        "  lines 6554-8761, station 23174\r\n"),
            std::string::npos)
      << escapeBytes(report);

  // --station judges the other one, and --years shows the quarters
  // without a record of it as 0.0, failing.
  const RunResult other =
      runCheck({"--csv", "--station", "23174", "--years", "1989-1989", "-"}, text);
  testing::expectRun(other,
                     std::string(csvHeader) +
                         "-,23174,1989,1,2160,0.0,0.0,0.0,0.0,0.0,0.0,0.0,no\r\n"
                         "-,23174,1989,2,2184,0.0,0.0,0.0,0.0,0.0,0.0,0.0,no\r\n"
                         "-,23174,1989,3,2208,0.0,0.0,0.0,0.0,0.0,0.0,0.0,no\r\n"
                         "-,23174,1989,4,2208,100.0,100.0,100.0,100.0,100.0,100.0,100.0,yes\r\n",
                     "", 1);
}

// The same station is chosen from a file, from a pipe (which is copied to
// a scratch file to be read twice) and from a file on standard input.
TEST(StationChoice, StandardInputIsJudgedAsTheFileIs) {
  TempDir dir;
  const std::string text = lineOf(99999, 89, 1, 1, 0) +
                           hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 3)) +
                           lineOf(99999, 89, 1, 3, 0);
  writeFile(dir.file("obs.dat"), text);
  const RunResult named = runCheck({"obs.dat"}, {}, dir.path());
  EXPECT_EQ(named.exitStatus, 1);
  EXPECT_NE(named.standardOutput.find("station 14735,"), std::string::npos);
  const RunResult piped = runCheck({"-"}, text);
  EXPECT_EQ(piped.standardOutput,
            "file -" + named.standardOutput.substr(named.standardOutput.find("\r\n")));
  testing::RunOptions redirected;
  redirected.executable = TALVEN_CHECK_BINARY;
  redirected.arguments = {"-"};
  redirected.workingDirectory = dir.path();
  redirected.environment = {"TMPDIR=" + dir.file("no-such-folder")};
  // A file needs no copy: no scratch folder is needed, so none is missed.
  const RunResult fromFile = testing::runProgram([&] {
    testing::RunOptions options = redirected;
    options.arguments = {"obs.dat"};
    return options;
  }());
  EXPECT_EQ(fromFile.standardOutput, named.standardOutput);
  const RunResult noScratch = testing::runProgram([&] {
    testing::RunOptions options = redirected;
    options.standardInput = text;
    return options;
  }());
  EXPECT_EQ(noScratch.exitStatus, 2);
  EXPECT_EQ(noScratch.standardError,
            "talven-check: -: No such file or directory (while copying it to a temporary file, "
            "to read it twice)\n");
}

// Hour 24 of 2049-12-31 is 2050 in the 0-23 reading, past every two-digit
// year: an impossible date. In the 1-24 reading it is that day's last hour.
TEST(StationChoice, Hour24Of2049IsAnImpossibleDateUnlessTheHoursAre1To24) {
  const std::string zeroTo23 = lineOf(14735, 49, 12, 31, 0) + lineOf(14735, 49, 12, 31, 24);
  const RunResult late = runCheck({"-"}, zeroTo23);
  EXPECT_NE(late.standardOutput.find("impossible dates: 1\r\n  line 2, 2049-12-31 24\r\n"),
            std::string::npos)
      << escapeBytes(late.standardOutput);
  const std::string oneTo24 = lineOf(14735, 49, 12, 31, 23) + lineOf(14735, 49, 12, 31, 24);
  const RunResult last = runCheck({"-"}, oneTo24);
  EXPECT_NE(last.standardOutput.find(
                "station 14735, 2049-12-31 23 to 2049-12-31 24, 2 lines read, 2 hours counted\r\n"
                "period 2049-10-01 to 2049-12-31, 2208 hours, 2206 with no record; hours 1-24\r\n"),
            std::string::npos)
      << escapeBytes(last.standardOutput);
  EXPECT_NE(last.standardOutput.find("impossible dates: none\r\n"), std::string::npos);
}

// A record outside the years judged is counted for the station but not in
// any quarter.
TEST(StationChoice, YearsJudgeEveryHourOfThemAndCountTheRecordsOutside) {
  const std::string text = hourlyLines(14735, dayOf(1988, 12, 31), dayOf(1989, 1, 2));
  const RunResult run = runCheck({"--years", "1989-1990", "-"}, text);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.standardOutput.find("period 1989-01-01 to 1990-12-31, 17520 hours, 17496 with no "
                                    "record; hours 0-23; 24 hours counted outside the years "
                                    "1989-1990\r\n"),
            std::string::npos)
      << escapeBytes(run.standardOutput);
  EXPECT_NE(run.standardOutput.find("hours with no record: 17496, in 1 stretch\r\n"
                                    "  1989-01-02 00 to 1990-12-31 23, 17496 hours\r\n"),
            std::string::npos);
}

// Every file named has its row: one with no record, one of another station
// only, one that cannot be read.
TEST(StationChoice, EveryFileNamedGivesACsvRow) {
  TempDir dir;
  writeFile(dir.file("empty.dat"), "");
  writeFile(dir.file("other.dat"), lineOf(23174, 89, 1, 1, 0));
  writeFile(dir.file("blank.dat"), "\r\n\r\n");
  const RunResult run = runCheck(
      {"--csv", "--station", "14735", "empty.dat", "other.dat", "missing.dat", "blank.dat"}, {},
      dir.path());
  testing::expectRun(run,
                     std::string(csvHeader) + "empty.dat,14735,,,0,,,,,,,,no\r\n"
                                              "other.dat,14735,,,0,,,,,,,,no\r\n"
                                              "missing.dat,,,,0,,,,,,,,no\r\n"
                                              "blank.dat,14735,,,0,,,,,,,,no\r\n",
                     "talven-check: missing.dat: No such file or directory\n", 2);
  const RunResult chosen = runCheck({"--csv", "empty.dat", "blank.dat"}, {}, dir.path());
  testing::expectRun(chosen,
                     std::string(csvHeader) + "empty.dat,,,,0,,,,,,,,no\r\n"
                                              "blank.dat,,,,0,,,,,,,,no\r\n",
                     "", 1);
}

TEST(StationChoice, WrongOptionValuesAreRefusedWithTheReason) {
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"--threshold", "90.1234567"},
       "--threshold: '90.1234567' has more than 6 decimals, which the exact test on the counts "
       "does not take"},
      {{"--threshold", "100.5"}, "--threshold: '100.5' is not a number from 0 to 100"},
      {{"--station", "x1"}, "--station: 'x1' is not a station number from -9999 to 99999"},
      {{"--station", "100000"}, "--station: '100000' is not a station number from -9999 to 99999"},
      {{"--station", ""},
       "--station: its value (N) is empty\nRun talven-check --help for the options."},
      {{"--years", "1989"},
       "--years: '1989' is not two years from 1950 to 2049, the first no later than the second, "
       "such as 1987-1989"},
      {{"--years", "1949-1950"},
       "--years: '1949-1950' is not two years from 1950 to 2049, the first no later than the "
       "second, such as 1987-1989"},
      {{"--years", "1990-1989"},
       "--years: '1990-1989' is not two years from 1950 to 2049, the first no later than the "
       "second, such as 1987-1989"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    words.push_back("-");
    testing::expectRun(runCheck(words), "", "talven-check: " + c.message + "\n", 2);
  }
  for (const std::vector<std::string>& right : {std::vector<std::string>{"--station", "-9999"},
                                                {"--station", "00007"},
                                                {"--years", "1950-2049"}}) {
    std::vector<std::string> words = right;
    words.push_back("-");
    EXPECT_EQ(runCheck(words).exitStatus, 1) << right[1];
  }
}

}  // namespace
}  // namespace talven
