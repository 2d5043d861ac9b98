// --fill short on small files of their own, a case a row: OUTPUT and the
// log compared whole, with the exit status; and the summary's count of the
// rule. The fills are asked for with --threshold 0, as a file of a few
// hours is far below 90 % of its quarter.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "check/observations.h"
#include "fill/fill_runner.h"

namespace talven {
namespace {

using testing::at;
using testing::escapeBytes;
using testing::fillFile;
using testing::FillFiles;
using testing::logHeader;
using testing::observationLine;

// One run of the fill with the three results it must give. The table sets the members by position,
// and `input`, `output` and `rows` have the same type, so two of them swapped in a row or in this
// declaration would still compile and only show as failing comparisons.
struct ShortCase {
  std::string_view name;
  std::string input;
  // The threshold given here decides both which quarters may be filled and the exit status. The
  // first case's input, run again without --threshold, is left as it was and ends with status 1.
  std::vector<std::string> options;
  std::string output;  // OUTPUT's bytes
  std::string rows;    // the log's rows after its header
  // 1 where a quarter stays below the threshold, as in the two cases that do not use `fillShort`;
  // 0 in the others.
  int status;
};

// At threshold 0 no quarter can fall below, so each run with these options is open to filling and
// ends with status 0. The summary test also looks for these words, in this order, in the summary's
// options line.
const std::vector<std::string> fillShort = {"--fill", "short", "--threshold", "0"};

// The columns of an hour with the given temperature, the others complete.
std::string temperature(std::string_view text) { return "10027 12" + std::string(text) + " 8 4"; }

// A record of 1989-07-DD, CR LF after it.
std::string inJuly(int day, int hour, std::string_view fields) {
  // The log dates the records of `at` in June, so a case that crosses into the third quarter needs
  // this second helper. The line end is added here to let the records be joined one after another.
  return observationLine(14735, 89, 7, day, hour, fields) + "\r\n";
}

// Values lie on the line between the hours on either side of the gap: from -10 to 1 the steps are
// -6.33 and -2.67, written -6 and -3. In the last case the threshold of 0.05 splits the gap.
// June's quarter has 1 temperature in 2184 hours, 0.046 %, and stays unfilled; July's has 2 in
// 2208, 0.091 %, and gets 44, two thirds of the way from 40 to 46, though the hour before it
// remains blank.
TEST(ShortGaps, EachCaseFilledOrLeftAsTheRuleSays) {
  // Three blanks, the full width of the temperature, keep the cover columns in their place.
  const std::string gap = temperature("   ");
  // Eight blanks cover the ceiling (3 columns), wind direction (2) and wind speed (3). Temperature
  // and covers stay present, so nothing else in the record could be filled and the expected log is
  // empty.
  const std::string noWindNorCeiling = "        " + std::string(" 45 8 4");
  // clang-format off
  const ShortCase cases[] = {
      {"temperature: a third and two thirds of the way; the second hour no mean of the first, filled",
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, temperature(" 45")),
       fillShort,
       at(1, 0, temperature(" 40")) + at(1, 1, temperature(" 42")) +
       at(1, 2, temperature(" 43")) + at(1, 3, temperature(" 45")),
       "2,14735,1989-06-01,01,temperature,'   ',' 42',interpolated\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' 43',interpolated\r\n",
       0},
      {"negative temperatures to the nearest degree; two gaps share the hour between them",
       at(1, 0, temperature(" -5")) + at(1, 1, gap) + at(1, 2, gap) +
       at(1, 3, temperature("-10")) + at(1, 4, gap) + at(1, 5, gap) + at(1, 6, temperature("  1")),
       fillShort,
       at(1, 0, temperature(" -5")) + at(1, 1, temperature(" -7")) +
       at(1, 2, temperature(" -8")) + at(1, 3, temperature("-10")) +
       at(1, 4, temperature(" -6")) + at(1, 5, temperature(" -3")) + at(1, 6, temperature("  1")),
       "2,14735,1989-06-01,01,temperature,'   ',' -7',interpolated\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' -8',interpolated\r\n"
       "5,14735,1989-06-01,04,temperature,'   ',' -6',interpolated\r\n"
       "6,14735,1989-06-01,05,temperature,'   ',' -3',interpolated\r\n",
       0},
      {"one hour missing: the mean, as --fill isolated fills it",
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, temperature(" 46")) +
       at(1, 3, temperature(" 47")),
       fillShort,
       at(1, 0, temperature(" 40")) + at(1, 1, temperature(" 43")) +
       at(1, 2, temperature(" 46")) + at(1, 3, temperature(" 47")),
       "2,14735,1989-06-01,01,temperature,'   ',' 43',mean\r\n",
       0},
      {"a rewritten value is the input's own: a neighbour",
       at(1, 0, temperature("40 ")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, temperature(" 45")),
       fillShort,
       at(1, 0, temperature(" 40")) + at(1, 1, temperature(" 42")) +
       at(1, 2, temperature(" 43")) + at(1, 3, temperature(" 45")),
       "1,14735,1989-06-01,00,temperature,'40 ',' 40',rewritten\r\n"
       "2,14735,1989-06-01,01,temperature,'   ',' 42',interpolated\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' 43',interpolated\r\n",
       0},
      {"total cover: the expansion derives each hour's opaque cover from it",
       at(1, 0, "10027 12 45 2 1") + at(1, 1, "10027 12 45    ") + at(1, 2, "10027 12 45    ") +
       at(1, 3, "10027 12 45 8 4"),
       fillShort,
       at(1, 0, "10027 12 45 2 1") + at(1, 1, "10027 12 45 4  ") + at(1, 2, "10027 12 45 6  ") +
       at(1, 3, "10027 12 45 8 4"),
       "2,14735,1989-06-01,01,total_cover,'  ',' 4',interpolated\r\n"
       "2,14735,1989-06-01,01,opaque_cover,'  ','  ',derived-by-expansion\r\n"
       "3,14735,1989-06-01,02,total_cover,'  ',' 6',interpolated\r\n"
       "3,14735,1989-06-01,02,opaque_cover,'  ','  ',derived-by-expansion\r\n",
       0},
      {"total cover: left in an hour whose own opaque cover is above the line",
       at(1, 0, "10027 12 45 2 1") + at(1, 1, "10027 12 45   5") + at(1, 2, "10027 12 45   5") +
       at(1, 3, "10027 12 45 8 4"),
       fillShort,
       at(1, 0, "10027 12 45 2 1") + at(1, 1, "10027 12 45   5") + at(1, 2, "10027 12 45 6 5") +
       at(1, 3, "10027 12 45 8 4"),
       "3,14735,1989-06-01,02,total_cover,'  ',' 6',interpolated\r\n",
       0},
      {"no ceiling: the opaque cover is the expansion's of the total, not the hour before's",
       at(1, 0, "   27 12 45 2 1") + at(1, 1, "   27 12 45    ") + at(1, 2, "   27 12 45   3") +
       at(1, 3, "   27 12 45 8 4"),
       fillShort,
       at(1, 0, "   27 12 45 2 1") + at(1, 1, "   27 12 45 4  ") + at(1, 2, "   27 12 45 6 3") +
       at(1, 3, "   27 12 45 8 4"),
       "2,14735,1989-06-01,01,total_cover,'  ',' 4',interpolated\r\n"
       "2,14735,1989-06-01,01,opaque_cover,'  ','  ',derived-by-expansion\r\n"
       "3,14735,1989-06-01,02,total_cover,'  ',' 6',interpolated\r\n",
       0},
      {"wind and ceiling two hours missing: never interpolated",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, noWindNorCeiling) + at(1, 2, noWindNorCeiling) +
       at(1, 3, "10027 12 45 8 4"),
       fillShort,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, noWindNorCeiling) + at(1, 2, noWindNorCeiling) +
       at(1, 3, "10027 12 45 8 4"),
       "", 0},
      {"three hours missing: left",
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, gap) +
       at(1, 4, temperature(" 49")),
       fillShort,
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, gap) +
       at(1, 4, temperature(" 49")),
       "", 0},
      {"a value blanked in the run is missing, no neighbour: three hours, left",
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) +
       at(1, 3, temperature("A5 ")) + at(1, 4, temperature(" 49")),
       fillShort,
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, gap) +
       at(1, 4, temperature(" 49")),
       "4,14735,1989-06-01,03,temperature,'A5 ','   ',unreadable\r\n",
       0},
      {"the first two hours of the period: no hour before them",
       at(1, 0, gap) + at(1, 1, gap) + at(1, 2, temperature(" 45")),
       fillShort,
       at(1, 0, gap) + at(1, 1, gap) + at(1, 2, temperature(" 45")),
       "", 0},
      {"a quarter below the threshold before substitution: nothing filled",
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, temperature(" 45")),
       {"--fill", "short"},
       at(1, 0, temperature(" 40")) + at(1, 1, gap) + at(1, 2, gap) + at(1, 3, temperature(" 45")),
       "", 1},
      {"across a quarter's end: only the hour of the quarter that meets the threshold",
       at(30, 22, temperature(" 40")) + at(30, 23, gap) + inJuly(1, 0, gap) +
       inJuly(1, 1, temperature(" 46")) + inJuly(1, 2, temperature(" 46")),
       {"--fill", "short", "--threshold", "0.05"},
       at(30, 22, temperature(" 40")) + at(30, 23, gap) + inJuly(1, 0, temperature(" 44")) +
       inJuly(1, 1, temperature(" 46")) + inJuly(1, 2, temperature(" 46")),
       "3,14735,1989-07-01,00,temperature,'   ',' 44',interpolated\r\n",
       1},
  };
  // clang-format on
  for (const ShortCase& c : cases) {
    // Every case has a run of its own, and the checks below do not stop the loop, so one failing
    // case does not hide the ones after it.
    const FillFiles files = fillFile(c.input, c.options);
    EXPECT_EQ(files.run.exitStatus, c.status) << c.name << "\n" << files.run.standardError;
    // Holds for status 1 too: a quarter below the threshold is told by the status, with nothing on
    // standard error.
    EXPECT_EQ(files.run.standardError, "") << c.name;
    // The whole file is compared, so a change to an hour that should have been left, or to a
    // neighbour of the gap, fails as well as a wrong fill.
    EXPECT_EQ(files.output, c.output) << c.name << "\n" << escapeBytes(files.output);
    // Not implied by the check of OUTPUT: a derived-by-expansion row has the same blanks before
    // and after, so it leaves no trace in OUTPUT and only this comparison sees it.
    EXPECT_EQ(files.log, std::string(logHeader) + c.rows) << c.name << "\n"
                                                          << escapeBytes(files.log);
  }
}

// The lines of the summary from `first` up to, not including, `end`.
std::string summaryPart(const std::string& summary, std::string_view first, std::string_view end) {
  const std::size_t start = summary.find(first);
  // Without this return, `substr` would throw on a missing heading; the text in parentheses makes
  // the comparison fail and name what was not found.
  if (start == std::string::npos) return "(no " + std::string(first) + ")";
  // The search for `end` begins at `start`, so an earlier occurrence does not count. If `end` is
  // missing, the length comes out larger than what remains and `substr` gives everything to the
  // end of the summary.
  return summary.substr(start, summary.find(end, start) - start);
}

// The count of the rule is listed for a run that may interpolate, and only
// for one: without --fill short the summary stays as it was.
TEST(ShortGaps, TheSummaryCountsTheRuleByField) {
  // Hours 1 and 2 lack temperature and both covers. Temperature gets 42 and 43 between 40 and 45,
  // total cover 4 and 6 between 2 and 8: four interpolated values. The opaque cover is not
  // interpolated between 1 and 4 but left to the expansion, once for each hour.
  const FillFiles files = fillFile(at(1, 0, "10027 12 40 2 1") + at(1, 1, "10027 12       ") +
                                       at(1, 2, "10027 12       ") + at(1, 3, "10027 12 45 8 4"),
                                   fillShort);
  // Stops the test here, as the summary of a run that failed would only add misleading failures.
  ASSERT_EQ(files.run.exitStatus, 0) << files.run.standardError;
  const std::string& summary = files.run.standardOutput;
  // The line ends on both sides make this a match of the whole line, so an option added to it or
  // left out fails. The station is listed although `fillShort` does not name it.
  EXPECT_NE(summary.find("\r\noptions: --station 14735 --fill short --threshold 0\r\n"),
            std::string::npos)
      << summary;
  // The whole list is compared, zeros included: a two-hour gap must not be counted under mean or
  // persistence as well. A rule added to the summary, renamed or moved in its order has to be
  // changed here too.
  EXPECT_EQ(summaryPart(summary, "changes, a row of the log each:", "changes not in the log:"),
            "changes, a row of the log each:\r\n"
            "  impossible-date               0\r\n"
            "  blank-line                    0\r\n"
            "  other-station                 0\r\n"
            "  outside-period                0\r\n"
            "  hour-24                       0\r\n"
            "  hours-1-24                    0\r\n"
            "  repeat                        0\r\n"
            "  moved                         0\r\n"
            "  rewritten                     0\r\n"
            "  unreadable                    0\r\n"
            "  out-of-range                  0\r\n"
            "  absent                        0\r\n"
            "  mean                          0\r\n"
            "  calm                          0\r\n"
            "  shorter-arc                   0\r\n"
            "  persistence                   0\r\n"
            "  interpolated                  4  (temperature 2, total_cover 2)\r\n"
            "  derived-by-expansion          2  (opaque_cover 2)\r\n");
}

}  // namespace
}  // namespace talven
