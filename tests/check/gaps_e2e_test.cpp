// talven-check's inventory of gaps as its files and its page hold it:
// --gaps over several inputs, a file with no hour to judge, and the page's
// table, compared whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::hourlyLines;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// 1989's first quarter with the temperature missing at its 11th hour.
std::string quarterMissingAnHour() {
  // hourlyLines passes a running hour number counted from 0 at midnight of 1 January, so 10 is the
  // 11th line. The replacement text is 15 characters long like completeFields, with blanks where
  // 45 stood: a shorter one would shift the covers out of their columns.
  return hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1), [](int hour) {
    return hour == 10 ? std::string_view("10027 12    8 4") : testing::completeFields;
  });
}

std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  // directory_iterator gives entries in no fixed order; the map sorts them by name, so two folders
  // compare equal whatever order they were read in. A folder that was never made throws here and
  // fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

TEST(CheckGaps, SeveralInputsWriteAFolderAndAFileWithNoHourItsHeaderAlone) {
  TempDir dir;
  writeFile(dir.file("a.dat"), quarterMissingAnHour());
  // A blank line carries no station, date or hour, so this input has no quarter to report on.
  writeFile(dir.file("b.dat"), "\r\n");
  const RunResult run = runCheck({"--gaps", "gaps", "a.dat", "b.dat"}, {}, dir.path());
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 1);
  std::string quarterRows;
  std::string periodRows;
  // The rows go field by field with the five lengths inside each, 30 for the quarter and 30 for
  // the period, and all of the quarter's rows stand before the period's.
  for (const std::string_view field :
       {"ceiling", "wind_direction", "wind_speed", "temperature", "total_cover", "opaque_cover"}) {
    for (const std::string_view length : {"1", "2", "3-6", "7-24", "25+"}) {
      // One missing hour between two valid ones is a stretch of length 1, so only temperature at
      // length 1 counts 1. The period repeats the figure because the file spans a single quarter.
      const char* count = field == "temperature" && length == "1" ? "1" : "0";
      quarterRows += std::string(field) + ",1989 Q1," + std::string(length) + "," + count + "\r\n";
      periodRows += std::string(field) + ",period," + std::string(length) + "," + count + "\r\n";
    }
  }
  const std::string header = "field,quarter,length,stretches\r\n";
  // The whole maps are compared, so a stray extra file in the folder fails the test as surely as a
  // missing one.
  const std::map<std::string, std::string> expected{{"a.csv", header + quarterRows + periodRows},
                                                    {"b.csv", header}};
  EXPECT_EQ(filesIn(dir.file("gaps")), expected);
}

TEST(CheckGaps, ThePageGivesEachFieldsStretchesByLength) {
  TempDir dir;
  writeFile(dir.file("obs.dat"), quarterMissingAnHour());
  runCheck({"--html", "page.html", "obs.dat"}, {}, dir.path());
  const std::string page = readFile(dir.file("page.html"));
  const std::size_t start = page.find("<h2>Stretches of missing hours</h2>");
  // This has to be an ASSERT: with npos as the start, the substr below would throw instead of
  // reporting a missing heading.
  ASSERT_NE(start, std::string::npos);
  // The 9 is the length of the closing tag with its line feed, so the compared piece ends just
  // after the first table that follows the heading.
  const std::size_t end = page.find("</table>\n", start) + 9;
  // The cells follow the header's order, so the fourth is temperature, and 1/0/0/0/0 is its one
  // stretch of a single hour. The same cells serve the quarter and the period.
  const std::string row = "<td>0/0/0/0/0</td><td>0/0/0/0/0</td>"
                          "<td>0/0/0/0/0</td><td>1/0/0/0/0</td>"
                          "<td>0/0/0/0/0</td><td>0/0/0/0/0</td></tr>\n";
  EXPECT_EQ(page.substr(start, end - start),
            "<h2>Stretches of missing hours</h2>\n<p>Each field's stretches of consecutive missing "
            "hours, of 1/2/3-6/7-24/25+ hours, per calendar quarter (a stretch counts in the "
            "quarter of its first hour) and for the period.</p>\n<table class=\"gaps\">\n"
            "<tr><th>quarter</th><th>ceil</th><th>wdir</th><th>wspd</th><th>temp</th>"
            "<th>total</th><th>opaque</th></tr>\n<tr><td class=\"period\">1989 Q1</td>" +
                row + "<tr><td class=\"period\">period</td>" + row + "</table>\n");
}

}  // namespace
}  // namespace talven
