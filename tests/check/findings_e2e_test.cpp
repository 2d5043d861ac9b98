// The findings list: one row a finding, every kind, written whole for
// every file named, and as many missing values as the edit option reports.
#include <gtest/gtest.h>

#include <string>

#include "check/check_runner.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// One finding of every kind a 28-column file can have.
constexpr std::string_view everyKind =
    "147358901010010027 12 45 8 4\r\n"
    "1473589010101      12 45 8  \r\n"  // ceiling, direction and opaque cover missing
    "147358901010410027 12 45 8 4\r\n"
    "147358901010210027 12 45 8 4\r\n"  // out of order
    "231748901010310027 12 45 8 4\r\n"  // another station, two lines
    "231748901010410027 12 45 8 4\r\n"
    "147358902300510027 12 45 8 4\r\n"  // 30 February
    "\r\n"
    "147358901010510038 12 45 8 4\r\n"   // direction 38
    "1473589010106100271A2 45 8 4\r\n"   // a wind speed the expansion stops on
    "147358901010710027 5  45 8 4\r\n"   // a wind speed that does not read back
    "147358901010810027 12104 8 4\r\n"   // at the temperature's limit
    "147358901010110027 12 45 8 4\r\n";  // a repeat

TEST(Findings, EveryFindingIsARowWithItsLineDateAndField) {
  TempDir dir;
  // The comma in the name makes the file column need quotes in every row.
  writeFile(dir.file("a,b.dat"), std::string(everyKind));
  const RunResult run =
      runCheck({"--findings", "list.csv", "a,b.dat", "missing.dat"}, {}, dir.path());
  // The missing file sets the status to 2 and has no row, yet the list must still hold every row
  // of the readable one.
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError, "talven-check: missing.dat: No such file or directory\n");
  // The absent rows count station 14735 alone. It has hours 00, 01, 02 and 04 to 08, so hour 03 is
  // absent although station 23174 has a record for it. The quarter has 90 days, 2,160 hours, and
  // from hour 09 on 2,160 - 9 = 2,151 are left.
  EXPECT_EQ(readFile(dir.file("list.csv")),
            "file,line,station,date,hour,kind,field,text\r\n"
            "\"a,b.dat\",2,14735,1989-01-01,01,missing,ceiling,\r\n"
            "\"a,b.dat\",2,14735,1989-01-01,01,missing,wind_direction,\r\n"
            "\"a,b.dat\",2,14735,1989-01-01,01,missing,opaque_cover,\r\n"
            "\"a,b.dat\",4,14735,1989-01-01,02,out-of-order,,after 1989-01-01 04 on line 3\r\n"
            "\"a,b.dat\",5,23174,1989-01-01,03,other-station,,\"2 records, lines 5-6\"\r\n"
            "\"a,b.dat\",7,14735,,,impossible-date,record,1989-02-30 05\r\n"
            "\"a,b.dat\",8,,,,blank-line,record,the expansion writes a card of zeros\r\n"
            "\"a,b.dat\",9,14735,1989-01-01,05,range,wind_direction,wind direction above 36 "
            "(not valid)\r\n"
            "\"a,b.dat\",9,14735,1989-01-01,05,invalid,wind_direction,'38'\r\n"
            "\"a,b.dat\",10,14735,1989-01-01,06,stops-expansion,wind_speed,\"F6101 INVALID "
            "CHARACTER IN INTEGER FIELD, LINE 10, COLUMNS 19-21: '1A2'\"\r\n"
            "\"a,b.dat\",11,14735,1989-01-01,07,does-not-read-back,wind_speed,\"wind speed ' 5 ' "
            "reads 5, its card field is '5 '\"\r\n"
            "\"a,b.dat\",12,14735,1989-01-01,08,range,temperature,temperature at or above 104 "
            "F\r\n"
            "\"a,b.dat\",13,14735,1989-01-01,01,repeat,,read before\r\n"
            "\"a,b.dat\",,14735,1989-01-01,03,absent,,1 hour\r\n"
            "\"a,b.dat\",,14735,1989-01-01,09,absent,,2151 hours\r\n");
}

// A file's name is anyone's choice: one a spreadsheet would run as a
// formula is a quoted cell with a leading ', in the list and the CSV rows.
TEST(Findings, ANameThatStartsLikeAFormulaRunsNothing) {
  TempDir dir;
  const std::string name = "=HYPERLINK(\"x\").dat";
  writeFile(dir.file(name), "147358901010010027 12 45 8 4\r\n");
  const RunResult run = runCheck({"--csv", "--findings", "list.csv", name}, {}, dir.path());
  const std::string cell = "\"'=HYPERLINK(\"\"x\"\").dat\"";
  EXPECT_EQ(run.standardOutput.substr(run.standardOutput.find("\r\n") + 2),
            cell + ",14735,1989,1,2160,0.0,0.0,0.0,0.0,0.0,0.0,0.0,no\r\n");
  EXPECT_EQ(readFile(dir.file("list.csv")), "file,line,station,date,hour,kind,field,text\r\n" +
                                                cell +
                                                ",,14735,1989-01-01,01,absent,,2159 hours\r\n");
}

// The list of missing values is the edit option's report, row for line.
// Dates after 1995 are how the two-digit years are read, said once in the
// report and on the page, and neither a range note nor a finding.
TEST(Findings, DatesAfter1995AreOneLineOfTheReportNotAFinding) {
  TempDir dir;
  writeFile(dir.file("late.dat"), "147359601010010027 12 45 8 4\r\n"
                                  "147359601010110027 12 45 8 4\r\n"
                                  "147359601010210027 12 45 8 4\r\n");
  const RunResult run =
      runCheck({"--findings", "list.csv", "--html", "late.html", "late.dat"}, {}, dir.path());
  EXPECT_NE(run.standardOutput.find("range notes: none\r\ntwo-digit years: read as 1950-2049; 3 "
                                    "records after 1995, from line 1\r\n"),
            std::string::npos)
      << run.standardOutput;
  EXPECT_EQ(run.standardOutput.find("date after 1995"), std::string::npos);
  const std::string list = readFile(dir.file("list.csv"));
  EXPECT_EQ(list.find(",range,"), std::string::npos) << list;
  const std::string page = readFile(dir.file("late.html"));
  EXPECT_NE(page.find("<p>two-digit years: read as 1950-2049; 3 records after 1995, from line "
                      "1</p>"),
            std::string::npos);
  EXPECT_EQ(page.find("<h3>date after 1995"), std::string::npos);
}

TEST(Findings, MissingRowsAreTheEditOptionsReportLines) {
  TempDir dir;
  writeFile(dir.file("five.dat"), testing::fiveYearFile());
  const RunResult run = runCheck({"--findings", "five.csv", "five.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardError);
  testing::RunOptions edit;
  edit.executable = TALVEN_BINARY;
  edit.arguments = {"five.dat"};
  edit.standardInput = "0\n";
  edit.workingDirectory = dir.path();
  const std::string report = testing::runProgram(edit).standardOutput;
  const std::string list = readFile(dir.file("five.csv"));
  const auto occurrences = [](const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++count;
    return count;
  };
  // The edit option names five fields; a record with no cover at all is
  // its opaque cover there, and a row of its own here.
  const std::size_t coverless = occurrences(list, ",missing,cloud_cover,");
  EXPECT_EQ(occurrences(list, ",missing,") - coverless, occurrences(report, " MISSING"));
  EXPECT_GT(occurrences(list, ",missing,"), 7000u);
  EXPECT_EQ(occurrences(list, ",missing,ceiling,"), occurrences(report, "CEILING HEIGHT MISSING"));
  EXPECT_EQ(occurrences(list, ",absent,"), 4u);
  EXPECT_NE(run.standardOutput.find(
                "records missing both cloud covers: " + std::to_string(coverless) + "\r\n"),
            std::string::npos);
  EXPECT_GT(coverless, 0u);
}

TEST(Findings, AListThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  writeFile(dir.file("a.dat"), std::string(everyKind));
  // The folder no/such does not exist, and the run must end without even a report on standard
  // output.
  const RunResult folder = runCheck({"--findings", "no/such/list.csv", "a.dat"}, {}, dir.path());
  testing::expectRun(folder, "", "talven-check: no/such/list.csv: No such file or directory\n", 2);
  // /dev/full opens normally and then refuses each write for lack of space, so this failure shows
  // only once the list is being written. Standard output is not compared here.
  const RunResult full = runCheck({"--findings", "/dev/full", "a.dat"}, {}, dir.path());
  EXPECT_EQ(full.exitStatus, 2);
  EXPECT_EQ(full.standardError, "talven-check: /dev/full: No space left on device\n");
}

}  // namespace
}  // namespace talven
