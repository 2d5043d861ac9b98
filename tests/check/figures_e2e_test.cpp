// What the figures tell a modeller beyond percentages: valid hours with
// --counts, the calms, how far a quarter is short of the threshold, the
// blank lines and hour-24 records, the range notes at the limits with
// their values, and the hours with no cloud cover at all.
#include <gtest/gtest.h>

#include <string>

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
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;

// 1989's first quarter: 216 hours without a wind direction (exactly 90 %),
// 217 without a temperature (one short), 30 calms.
std::string firstQuarter() {
  return hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1), [](int hour) {
    // The ranges do not overlap, so no hour lacks both values: hours 0-215 have blank direction
    // columns, 216-432 blank temperature columns, and 433-462 direction and speed 0. Each test
    // relies on the ones above it having returned.
    if (hour < 216) return std::string_view("100   12 45 8 4");
    if (hour < 433) return std::string_view("10027 12    8 4");
    if (hour < 463) return std::string_view("10000  0 45 8 4");
    return testing::completeFields;
  });
}

TEST(Figures, CountsGiveTheValidHoursAndAShortQuarterSaysWhatItWants) {
  const RunResult csv = runCheck({"--csv", "--counts", "-"}, firstQuarter());
  testing::expectRun(csv,
                     "file,station,year,quarter,hours,wind_direction_hours,wind_speed_hours,"
                     "temperature_hours,ceiling_hours,cloud_cover_hours,stability_hours,"
                     "joint_hours,meets_threshold\r\n"
                     "-,14735,1989,1,2160,1944,2160,1943,2160,2160,2160,1944,no\r\n",
                     "", 1);
  const RunResult report = runCheck({"--counts", "-"}, firstQuarter());
  EXPECT_NE(
      report.standardOutput.find(
          "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 90\r\n"
          "1989 Q1    2160   1944   2160   1943   2160   2160   2160   1944     30  no\r\n"
          "1989 Q1 below 90: wants 1 more valid hour of temp\r\n"),
      std::string::npos)
      << escapeBytes(report.standardOutput);
  const RunResult percentages = runCheck({"--threshold", "95", "-"}, firstQuarter());
  EXPECT_NE(percentages.standardOutput.find(
                "1989 Q1    2160   90.0  100.0   90.0  100.0  100.0  100.0   90.0     30  no\r\n"
                "1989 Q1 below 95: wants 108 more valid hours of wdir, 109 of temp, 108 of "
                "joint\r\n"),
            std::string::npos)
      << escapeBytes(percentages.standardOutput);
}

TEST(Figures, BlankLinesHour24AndTheLimitsAreNamedWithTheirLines) {
  std::string text = observationLine(14735, 89, 1, 1, 0, "10038 12-22 8 4") + "\r\n";
  text += "\r\n";
  text += observationLine(14735, 89, 1, 1, 24, "10027 12104 8 4") + "\r\n";
  text += std::string(28, ' ') + "\r\n";
  text += observationLine(14735, 89, 1, 2, 2, "10036 97-21 8 4") + "\r\n";
  text += observationLine(14735, 89, 1, 2, 3, "10027  0 45    ") + "\r\n";  // no cover at all
  TempDir dir;
  const RunResult run =
      runCheck({"--html", "page.html", "--findings", "f.csv", "-"}, text, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  const std::string& report = run.standardOutput;
  EXPECT_NE(report.find("period 1989-01-01 to 1989-03-31, 2160 hours, 2156 with no record; hours "
                        "0-23, 1 written as hour 24 of the day before\r\n"),
            std::string::npos)
      << escapeBytes(report);
  EXPECT_NE(report.find("not in sequence (blank lines: 2)"), std::string::npos);
  EXPECT_NE(report.find("impossible dates: none\r\n"
                        "blank lines (the expansion writes a card of zeros): 2\r\n"
                        "  line 2\r\n"
                        "  line 4\r\n"
                        "records missing both cloud covers: 1\r\n"
                        "  line 6, 1989-01-02 03\r\n"
                        "range notes:\r\n"
                        "  temperature at or below -22 F: 1\r\n"
                        "    line 1: '-22'\r\n"
                        "  temperature at or above 104 F: 1\r\n"
                        "    line 3: '104'\r\n"
                        "  wind direction above 36 (not valid): 1\r\n"
                        "    line 1: '38'\r\n"
                        "  wind direction above 0 with wind speed 0: 1\r\n"
                        "    line 6: '27' with '  0'\r\n"),
            std::string::npos)
      << escapeBytes(report);
  // The page lists the same, and the findings give the hour without a
  // cover a row of its own after the opaque cover the edit option names.
  const std::string page = readFile(dir.file("page.html"));
  for (const std::string_view entry :
       {"<h3>records missing both cloud covers: 1</h3>\n<ul>\n<li>line 6, 1989-01-02 03</li>\n",
        "<h3>temperature at or below -22 F: 1</h3>\n<ul>\n<li>line 1: &apos;-22&apos;</li>\n",
        "<li>line 6: &apos;27&apos; with &apos;<span class=\"blank\"> </span><span "
        "class=\"blank\"> </span>0&apos;</li>\n"}) {
    EXPECT_NE(page.find(entry), std::string::npos) << entry;
  }
  const std::string findings = readFile(dir.file("f.csv"));
  EXPECT_NE(findings.find("-,6,14735,1989-01-02,03,missing,opaque_cover,\r\n"
                          "-,6,14735,1989-01-02,03,missing,cloud_cover,\r\n"),
            std::string::npos)
      << findings;
}

}  // namespace
}  // namespace talven
