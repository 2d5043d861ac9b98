// Each rule of talven-fill on a small file of its own, and each case the
// rules never fill: OUTPUT and the log compared whole, with the exit
// status. The fills are asked for with --threshold 0, as a file of a few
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

// One run on a small file and what it must leave behind. The last 15 columns of a record are
// ceiling 3, wind direction 2, wind speed 3, temperature 3, total cover 2 and opaque cover 2, so
// "10027 12 45 8 4" is ceiling 100, direction 27, speed 12, temperature 45 and covers 8 and 4.
// Station and date take the 13 columns before them.
struct FillCase {
  std::string_view name;
  std::string input;
  // Empty leaves the threshold at its default, which a file of a few hours misses: those cases end
  // with status 1 and fill no field, while the ones run with --threshold 0 end with 0.
  std::vector<std::string> options;
  std::string output;  // OUTPUT's bytes
  // A row gives the input's line number, station, date, hour, field, the text that was there, the
  // text it became and the reason. The line number is empty where no single line stands behind the
  // row, as for an absent hour or for the one row about a file of hours 1-24.
  std::string rows;    // the log's rows after its header
  int status;
};

// EXPECT, not ASSERT, so that a wrong case shows its status, OUTPUT and log together and the loop
// goes on to the next one. OUTPUT and the log are printed a second time through escapeBytes, as
// blanks and line ends decide these comparisons and are hard to see in plain text.
void expectCase(const FillCase& c) {
  const FillFiles files = fillFile(c.input, c.options);
  EXPECT_EQ(files.run.exitStatus, c.status) << c.name << "\n" << files.run.standardError;
  EXPECT_EQ(files.run.standardError, "") << c.name;
  EXPECT_EQ(files.output, c.output) << c.name << "\n" << escapeBytes(files.output);
  // The header is expected even where rows is empty: a run that changes nothing still has to write
  // its log.
  EXPECT_EQ(files.log, std::string(logHeader) + c.rows) << c.name << "\n" << escapeBytes(files.log);
}

// Six hours are 0.3 % of the 2184 hours from April to June, so a higher threshold would keep the
// rules from being applied at all. --fill is left out and stays at isolated, which fills a value
// missing for one hour but not for two in a row.
const std::vector<std::string> fills = {"--threshold", "0"};

// Worked by hand: 45 and 48 give 46.5 and so 47, -5 and -6 give -5.5 and so -6, speeds 12 and 13
// give 12.5 and so 13. Directions lie on a circle: 35 and 1 are 20 degrees apart through north, so
// their middle is 36, where a plain mean would give 18, south. In the absent hour 27 and 28 meet
// at 27.5, written 28. Where total cover is carried over, the opaque cover stays blank but still
// gets a row, because the expansion works it out from the total.
TEST(FillRules, EachRuleFillsItsOwnCase) {
  // clang-format off
  const FillCase cases[] = {
      {"temperature: the mean of the hours before and after, halves away from zero",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12 48 8 4") +
       at(1, 3, "10027 12 -5 8 4") + at(1, 4, "10027 12    8 4") + at(1, 5, "10027 12 -6 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 47 8 4") + at(1, 2, "10027 12 48 8 4") +
       at(1, 3, "10027 12 -5 8 4") + at(1, 4, "10027 12 -6 8 4") + at(1, 5, "10027 12 -6 8 4"),
       "2,14735,1989-06-01,01,temperature,'   ',' 47',mean\r\n"
       "5,14735,1989-06-01,04,temperature,'   ',' -6',mean\r\n",
       0},
      {"wind speed: the mean, halves up; 0 between two calms",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027    45 8 4") + at(1, 2, "10027 13 45 8 4") +
       at(1, 3, "10000  0 45 8 4") + at(1, 4, "10000    45 8 4") + at(1, 5, "10000  0 45 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 13 45 8 4") + at(1, 2, "10027 13 45 8 4") +
       at(1, 3, "10000  0 45 8 4") + at(1, 4, "10000  0 45 8 4") + at(1, 5, "10000  0 45 8 4"),
       "2,14735,1989-06-01,01,wind_speed,'   ',' 13',mean\r\n"
       "5,14735,1989-06-01,04,wind_speed,'   ','  0',calm\r\n",
       0},
      {"wind direction: 00 in an hour of speed 0",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "100    0 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10000  0 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       "2,14735,1989-06-01,01,wind_direction,'  ','00',calm\r\n",
       0},
      {"wind direction: 350 and 10 degrees give north, 36",
       at(1, 0, "10035 12 45 8 4") + at(1, 1, "100   12 45 8 4") + at(1, 2, "10001 12 45 8 4"),
       fills,
       at(1, 0, "10035 12 45 8 4") + at(1, 1, "10036 12 45 8 4") + at(1, 2, "10001 12 45 8 4"),
       "2,14735,1989-06-01,01,wind_direction,'  ','36',shorter-arc\r\n",
       0},
      {"ceiling: the hour before's, an unlimited one included",
       at(1, 0, "---27 12 45 8 4") + at(1, 1, "   27 12 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       fills,
       at(1, 0, "---27 12 45 8 4") + at(1, 1, "---27 12 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       "2,14735,1989-06-01,01,ceiling,'   ','---',persistence\r\n",
       0},
      {"total cover: the hour before's; the expansion derives the opaque cover from it",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 45    ") + at(1, 2, "10027 12 45 7 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 45 8  ") + at(1, 2, "10027 12 45 7 4"),
       "2,14735,1989-06-01,01,total_cover,'  ',' 8',persistence\r\n"
       "2,14735,1989-06-01,01,opaque_cover,'  ','  ',derived-by-expansion\r\n",
       0},
      {"opaque cover: the hour before's when neither total cover nor ceiling is there",
       at(1, 0, "   27 12 45   4") + at(1, 1, "   27 12 45    ") + at(1, 2, "   27 12 45   5"),
       fills,
       at(1, 0, "   27 12 45   4") + at(1, 1, "   27 12 45   4") + at(1, 2, "   27 12 45   5"),
       "2,14735,1989-06-01,01,opaque_cover,'  ',' 4',persistence\r\n",
       0},
      {"an absent hour: a record of its own, its fields filled one by one",
       at(1, 0, "10027 12 45 8 4") + at(1, 2, "10028 13 48 6 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10028 13 47 8  ") + at(1, 2, "10028 13 48 6 4"),
       ",14735,1989-06-01,01,record,,'147358906010110028 13 47 8  ',absent\r\n"
       ",14735,1989-06-01,01,ceiling,'   ','100',persistence\r\n"
       ",14735,1989-06-01,01,wind_direction,'  ','28',shorter-arc\r\n"
       ",14735,1989-06-01,01,wind_speed,'   ',' 13',mean\r\n"
       ",14735,1989-06-01,01,temperature,'   ',' 47',mean\r\n"
       ",14735,1989-06-01,01,total_cover,'  ',' 8',persistence\r\n"
       ",14735,1989-06-01,01,opaque_cover,'  ','  ',derived-by-expansion\r\n",
       0},
  };
  // clang-format on
  for (const FillCase& c : cases) expectCase(c);
}

// Each case lacks something a rule needs. Directions 1 and 13 are 120 degrees apart, past the
// limit of 90. Where hour 2 is absent, the temperature of hour 1 would need that of hour 2 and the
// other way round, so both stay blank while the rest of hour 2 is filled; if filled values counted
// as sources, the result would depend on the order of filling. The last two cases have a
// temperature that could be filled, with 45 and 48 around it, and show the threshold and --fill
// none each holding it back.
TEST(FillRules, NeverFillsWhatTheRulesLeaveForJudgement) {
  // clang-format off
  const FillCase cases[] = {
      {"a value missing two hours in a row",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12    8 4") +
       at(1, 3, "10027 12 48 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12    8 4") +
       at(1, 3, "10027 12 48 8 4"),
       "", 0},
      {"a direction beside a calm",
       at(1, 0, "10000  0 45 8 4") + at(1, 1, "100   12 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       fills,
       at(1, 0, "10000  0 45 8 4") + at(1, 1, "100   12 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       "", 0},
      {"a wind speed between a calm and a wind",
       at(1, 0, "10000  0 45 8 4") + at(1, 1, "10027    45 8 4") + at(1, 2, "10027 12 45 8 4"),
       fills,
       at(1, 0, "10000  0 45 8 4") + at(1, 1, "10027    45 8 4") + at(1, 2, "10027 12 45 8 4"),
       "", 0},
      {"directions 10 and 130 degrees, more than 90 apart",
       at(1, 0, "10001 12 45 8 4") + at(1, 1, "100   12 45 8 4") + at(1, 2, "10013 12 45 8 4"),
       fills,
       at(1, 0, "10001 12 45 8 4") + at(1, 1, "100   12 45 8 4") + at(1, 2, "10013 12 45 8 4"),
       "", 0},
      {"the first and the last hour of the period",
       at(1, 0, "10027 12    8 4") + at(1, 1, "10027 12 45 8 4") + at(1, 2, "10027 12    8 4"),
       fills,
       at(1, 0, "10027 12    8 4") + at(1, 1, "10027 12 45 8 4") + at(1, 2, "10027 12    8 4"),
       "", 0},
      {"a missing value beside an hour that is filled: no filled value is a source",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 3, "10027 12 48 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12    8  ") +
       at(1, 3, "10027 12 48 8 4"),
       ",14735,1989-06-01,02,record,,'147358906010210027 12    8  ',absent\r\n"
       ",14735,1989-06-01,02,ceiling,'   ','100',persistence\r\n"
       ",14735,1989-06-01,02,wind_direction,'  ','27',shorter-arc\r\n"
       ",14735,1989-06-01,02,wind_speed,'   ',' 12',mean\r\n"
       ",14735,1989-06-01,02,total_cover,'  ',' 8',persistence\r\n"
       ",14735,1989-06-01,02,opaque_cover,'  ','  ',derived-by-expansion\r\n",
       0},
      {"a quarter below the threshold before substitution",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12 48 8 4"),
       {},
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12 48 8 4"),
       "", 1},
      {"--fill none",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12 48 8 4"),
       {"--threshold", "0", "--fill", "none"},
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12 48 8 4"),
       "", 0},
  };
  // clang-format on
  for (const FillCase& c : cases) expectCase(c);
}

// A rewritten value keeps its number and changes its layout: the first case's fields split as '
// 50', '#F', '5  ', '+5 ', '8 ' and ' 4', and all but the last are laid out again, #F as 15. A
// value out of range or unreadable is blanked, and the blank is then open to the filling rules.
// That gives one field two rows in a fixed order: '1A2' to blank, then blank to ' 12'. The
// out-of-range case runs with --fill none so that its blanks remain in OUTPUT.
TEST(FillRules, ValuesAreWrittenSoThatTheCardReadsThemBack) {
  // clang-format off
  const FillCase cases[] = {
      {"the plain form of a value whose card field would not read back",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, " 50#F5  +5 8  4") + at(1, 2, "10027 12 45 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "05015  5  5 8 4") + at(1, 2, "10027 12 45 8 4"),
       "2,14735,1989-06-01,01,ceiling,' 50','050',rewritten\r\n"
       "2,14735,1989-06-01,01,wind_direction,'#F','15',rewritten\r\n"
       "2,14735,1989-06-01,01,wind_speed,'5  ','  5',rewritten\r\n"
       "2,14735,1989-06-01,01,temperature,'+5 ','  5',rewritten\r\n"
       "2,14735,1989-06-01,01,total_cover,'8 ',' 8',rewritten\r\n",
       0},
      {"blank for a value no card carries",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10037200 4511 4") + at(1, 2, "10027 12 45 8 4"),
       {"--threshold", "0", "--fill", "none"},
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "100      45   4") + at(1, 2, "10027 12 45 8 4"),
       "2,14735,1989-06-01,01,wind_direction,'37','  ',out-of-range\r\n"
       "2,14735,1989-06-01,01,wind_speed,'200','   ',out-of-range\r\n"
       "2,14735,1989-06-01,01,total_cover,'11','  ',out-of-range\r\n",
       0},
      {"blank for no number, never 0; then filled like any missing value",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "100A51A2 45-  4") + at(1, 2, "10027 12 45 8 4"),
       fills,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 45 8 4") + at(1, 2, "10027 12 45 8 4"),
       "2,14735,1989-06-01,01,wind_direction,'A5','  ',unreadable\r\n"
       "2,14735,1989-06-01,01,wind_direction,'  ','27',shorter-arc\r\n"
       "2,14735,1989-06-01,01,wind_speed,'1A2','   ',unreadable\r\n"
       "2,14735,1989-06-01,01,wind_speed,'   ',' 12',mean\r\n"
       "2,14735,1989-06-01,01,total_cover,'- ','  ',unreadable\r\n"
       "2,14735,1989-06-01,01,total_cover,'  ',' 8',persistence\r\n",
       0},
  };
  // clang-format on
  for (const FillCase& c : cases) expectCase(c);
}

TEST(FillRules, RecordsAreOneStationsOneAnHourInTimeOrder) {
  // The same fields that observationLine writes when it is given none, so an expected row can join
  // date columns and this text. All six are valid, so the text brings no rows of its own into the
  // log.
  const std::string complete = "10027 12 45 8 4";
  // clang-format off
  const FillCase cases[] = {
      {"impossible dates and blank lines are left out",
       at(1, 0, complete) + observationLine(14735, 89, 13, 1, 0) + "\r\n" +
       observationLine(14735, 89, 2, 30, 0) + "\r\n" + at(1, 25, complete) + "\r\n" +
       "14735X9060102" + complete + "\r\n" + at(1, 1, complete),
       {},
       at(1, 0, complete) + at(1, 1, complete),
       "2,14735,,,record,'1473589130100" + complete + "',,impossible-date\r\n"
       "3,14735,,,record,'1473589023000" + complete + "',,impossible-date\r\n"
       "4,14735,,,record,'1473589060125" + complete + "',,impossible-date\r\n"
       "5,,,,record,'',,blank-line\r\n"
       "6,14735,,,record,'14735X9060102" + complete + "',,impossible-date\r\n",
       1},
      {"another station's records are left out, wherever they stand",
       observationLine(99999, 89, 6, 1, 0) + "\r\n" + at(1, 0, complete) + at(1, 1, complete),
       {},
       at(1, 0, complete) + at(1, 1, complete),
       "1,99999,1989-06-01,00,record,'9999989060100" + complete + "',,other-station\r\n",
       1},
      {"of a repeated hour the record with the most valid fields, the first of them on a tie",
       at(1, 0, complete) + at(1, 1, "100   12 45 8 4") + at(1, 1, "10027 13 45 8 4") +
       at(1, 1, "10027 14 45 8 4") + at(1, 2, complete),
       {},
       at(1, 0, complete) + at(1, 1, "10027 13 45 8 4") + at(1, 2, complete),
       "2,14735,1989-06-01,01,record,'1473589060101100   12 45 8 4',,repeat\r\n"
       "4,14735,1989-06-01,01,record,'147358906010110027 14 45 8 4',,repeat\r\n",
       1},
      {"records out of order are moved into it",
       at(1, 0, complete) + at(1, 2, complete) + at(1, 1, complete),
       {},
       at(1, 0, complete) + at(1, 1, complete) + at(1, 2, complete),
       "3,14735,1989-06-01,01,record,'1473589060101" + complete + "','1473589060101" + complete +
           "',moved\r\n",
       1},
      {"hour 24 of 31 December is hour 0 of the new year, the same hour as its hour 0",
       observationLine(14735, 89, 12, 31, 23) + "\r\n" + observationLine(14735, 89, 12, 31, 24) +
       "\r\n" + observationLine(14735, 90, 1, 1, 0) + "\r\n" +
       observationLine(14735, 90, 1, 1, 1) + "\r\n",
       {},
       observationLine(14735, 89, 12, 31, 23) + "\r\n" + observationLine(14735, 90, 1, 1, 0) +
       "\r\n" + observationLine(14735, 90, 1, 1, 1) + "\r\n",
       "3,14735,1990-01-01,00,record,'1473590010100" + complete + "',,repeat\r\n"
       "2,14735,1990-01-01,00,record,'1473589123124" + complete + "','1473590010100" + complete +
           "',hour-24\r\n",
       1},
      {"a file of hours 1-24 is written in hours 0-23, one row for the file",
       at(1, 22, complete) + at(1, 23, complete) + at(1, 24, complete),
       {},
       at(1, 21, complete) + at(1, 22, complete) + at(1, 23, complete),
       ",14735,,,record,hours 1-24,hours 0-23,hours-1-24\r\n",
       1},
  };
  // clang-format on
  for (const FillCase& c : cases) expectCase(c);
}

// The log's station, date and hour hold what the record's columns read as,
// a number and a real date, in OUTPUT's hours; they are empty where the
// columns do not read. A blank line is talven-check's blank line.
TEST(FillRules, TheLogsColumnsHoldOnlyWhatTheRecordsColumnsRead) {
  // A station that does not read leaves the date and hour empty too, although 89060101 would read,
  // and an hour of X1 empties the date with it. In the negative station's file the absent hour
  // gets a record of blank fields even though the quarter misses the threshold: adding the hour
  // does not depend on filling it. In the last case the record's text keeps hour 24 as it stood,
  // while the log's hour column says 23, the hour it has in OUTPUT.
  const std::string complete = "10027 12 45 8 4";
  // clang-format off
  const FillCase cases[] = {
      {"blank lines, a station that does not read, a date that does not",
       at(1, 0, complete) + "   \r\n" + "\r\n" + "1473X89060101" + complete + "\r\n" +
       "14735890601X1" + complete + "\r\n" + at(1, 1, complete),
       {},
       at(1, 0, complete) + at(1, 1, complete),
       "2,,,,record,'   ',,blank-line\r\n"
       "3,,,,record,'',,blank-line\r\n"
       "4,,,,record,'1473X89060101" + complete + "',,impossible-date\r\n"
       "5,14735,,,record,'14735890601X1" + complete + "',,impossible-date\r\n",
       1},
      {"a negative station: its number as talven-check writes it, its columns as they stand",
       "  -1289060100" + complete + "\r\n" + "  -1289060102" + complete + "\r\n" +
       "-999989060100" + complete + "\r\n",
       {},
       "  -1289060100" + complete + "\r\n" + "  -1289060101               \r\n" +
       "  -1289060102" + complete + "\r\n",
       "3,-9999,1989-06-01,00,record,'-999989060100" + complete + "',,other-station\r\n"
       ",-12,1989-06-01,01,record,,'  -1289060101               ',absent\r\n",
       1},
      {"date columns laid out again: one row for the record",
       at(1, 0, complete) + "1473589 60101" + complete + "\r\n",
       {},
       at(1, 0, complete) + at(1, 1, complete),
       "2,14735,1989-06-01,01,record,'1473589 60101" + complete + "','1473589060101" + complete +
           "',rewritten\r\n",
       1},
      {"hours 1-24: a record left out in the hour OUTPUT gives it",
       at(1, 23, complete) + at(1, 24, complete) + at(1, 24, "100   12 45 8 4") +
       observationLine(99999, 89, 6, 1, 24) + "\r\n",
       {},
       at(1, 22, complete) + at(1, 23, complete),
       "3,14735,1989-06-01,23,record,'1473589060124100   12 45 8 4',,repeat\r\n"
       "4,99999,1989-06-01,23,record,'" + observationLine(99999, 89, 6, 1, 24) +
           "',,other-station\r\n"
       ",14735,,,record,hours 1-24,hours 0-23,hours-1-24\r\n",
       1},
  };
  // clang-format on
  for (const FillCase& c : cases) expectCase(c);
}

// A line left out keeps its characters in `was`, up to the log's 1024; a
// longer one is marked as cut, with its length in bytes, its line end
// included, however the input's reading held it.
// The observations first outnumber the long lines, which would otherwise
// make the file read as cards.
TEST(FillRules, ALineTooLongForTheLogIsMarkedAsCutWithItsLength) {
  // In the second case the line is 3 + 1999 = 2002 bytes, the closing Ctrl-Z not counted, and 1024
  // of them are kept: "a,b" and 1021 x. Its comma makes the log put the whole entry in double
  // quotes, the remark about the cut included.
  const std::string complete = "10027 12 45 8 4";
  // Exactly the log's limit: a line of this text alone is logged whole, and one x more is cut.
  // That longer line counts 1024 + 1 + 2 for CR LF, 1027 bytes.
  const std::string kept(1024, 'x');
  // The first five columns read as station 14735, so the row names it, while month 13 makes the
  // date impossible and the line is left out. It ends in LF alone: 11 + 70000 + 1 = 70012 bytes.
  const std::string spanning = "14735891301" + std::string(70000, 'x');
  // clang-format off
  const FillCase cases[] = {
      {"1024 characters whole; 1025, and one longer than a block of the input, cut",
       at(1, 0, complete) + at(1, 1, complete) + at(1, 2, complete) + at(1, 3, complete) +
       kept + "\r\n" + kept + "x\r\n" + spanning + "\n" + at(1, 4, complete),
       {},
       at(1, 0, complete) + at(1, 1, complete) + at(1, 2, complete) + at(1, 3, complete) +
       at(1, 4, complete),
       "5,,,,record,'" + kept + "',,impossible-date\r\n"
       "6,,,,record,'" + kept + "'... (cut: a line of 1027 bytes),,impossible-date\r\n"
       "7,14735,,,record,'" + spanning.substr(0, 1024) +
           "'... (cut: a line of 70012 bytes),,impossible-date\r\n",
       1},
      {"the last line, without a line end, before the end filler",
       at(1, 0, complete) + at(1, 1, complete) + "a,b" + std::string(1999, 'x') + "\x1a",
       {},
       at(1, 0, complete) + at(1, 1, complete),
       "3,,,,record,\"'a,b" + std::string(1021, 'x') +
           "'... (cut: a line of 2002 bytes)\",,impossible-date\r\n",
       1},
  };
  // clang-format on
  for (const FillCase& c : cases) expectCase(c);
}

}  // namespace
}  // namespace talven
