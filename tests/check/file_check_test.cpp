// The one-pass check over small files made line by line: the period and
// its quarters, the hour conventions, and every kind of sequence finding.
#include "check/file_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/observations.h"
#include "check/report_text.h"
#include "core/station_choice.h"

namespace talven::check {
namespace {

using testing::dayOf;
using testing::hourlyLines;
using testing::observationLine;

class FileCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    judge = std::make_unique<FieldJudge>();
    prepareFieldJudge(*judge);
  }
  static inline std::unique_ptr<FieldJudge> judge;
  std::vector<std::uint8_t> hours = std::vector<std::uint8_t>(hourPlaces);

  // Checks the lines of `text` (CR LF or LF ends) as one file.
  FileCheck checked(const std::string& text, bool monthly = false) {
    return checked(text, CheckSettings{false, false, monthly}, *judge);
  }
  // `firstLine`: the number of the text's first line in the file.
  FileCheck checked(const std::string& text, const CheckSettings& settings,
                    const FieldJudge& fieldJudge, std::int64_t firstLine = 1) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    StationPass pass;
    for (const std::string& line : lines) tallyLine(pass, line);
    JudgedStation station;
    if (const auto chosen = pass.tally.chosen()) {
      station = {true, *chosen, pass.tally.conventionOf(*chosen)};
    }
    FileCheck check;
    startFileCheck(check, "obs.dat", settings, ReadingChoice{}, station, fieldJudge, hours.data());
    std::int64_t number = firstLine;
    for (const std::string& line : lines) checkLine(check, line, number++);
    finishFileCheck(check);
    clearHours(check);
    return check;
  }

  static std::vector<int> quarterHours(const FileCheck& check) {
    std::vector<int> counts;
    for (const PeriodCounts& period : check.periods) counts.push_back(period.hours);
    return counts;
  }
};

TEST_F(FileCheckTest, QuartersOfALeapYearAndACommonYearHaveTheirHours) {
  const FileCheck leap = checked(hourlyLines(14735, dayOf(1988, 1, 1), dayOf(1989, 1, 1)));
  EXPECT_EQ(quarterHours(leap), (std::vector<int>{2184, 2184, 2208, 2208}));
  const FileCheck common = checked(hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1990, 1, 1)));
  EXPECT_EQ(quarterHours(common), (std::vector<int>{2160, 2184, 2208, 2208}));
  EXPECT_EQ(common.recordsCounted, 8760);
  EXPECT_EQ(common.gaps.count, 0);
  EXPECT_TRUE(inSequence(common));
  for (const PeriodCounts& period : common.periods) EXPECT_EQ(period.joint, period.hours);
  const FileCheck months = checked(hourlyLines(14735, dayOf(2000, 1, 1), dayOf(2000, 4, 1)), true);
  EXPECT_EQ(quarterHours(months), (std::vector<int>{744, 696, 744}));  // 2000 is a leap year
}

// One record in May makes the whole second quarter the period; the hours
// around it are stretches with no record, up to the quarter's end.
TEST_F(FileCheckTest, GapsReachTheQuarterBoundaryAndTheYearsEnd) {
  std::string text = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 3, 31));
  text += hourlyLines(14735, dayOf(1989, 4, 2), dayOf(1989, 12, 31));
  text += observationLine(14735, 89, 12, 31, 0) + "\r\n";
  const FileCheck check = checked(text);
  ASSERT_EQ(check.gaps.count, 2);
  const int march31 = dayNumber(89, 3, 31) * 24;
  EXPECT_EQ(check.gaps.kept[0].first, march31);
  EXPECT_EQ(check.gaps.kept[0].last, march31 + 48 - 1);  // to April 1, 23
  const int december31 = dayNumber(89, 12, 31) * 24;
  EXPECT_EQ(check.gaps.kept[1].first, december31 + 1);
  EXPECT_EQ(check.gaps.kept[1].last, december31 + 23);
  EXPECT_EQ(check.missingHours, 48 + 23);
  EXPECT_EQ(check.periods[0].hours - check.periods[0].windSpeed, 24);
  EXPECT_EQ(check.periods[1].hours - check.periods[1].windSpeed, 24);
}

TEST_F(FileCheckTest, SequenceFindingsCarryTheirLines) {
  std::string text;
  for (const int hour : {0, 1, 2, 2, 5, 3, 4})
    text += observationLine(14735, 89, 1, 1, hour) + "\n";
  text += observationLine(23456, 89, 1, 1, 6) + "\n";
  text += observationLine(23456, 89, 1, 1, 7) + "\n";
  text += observationLine(14735, 89, 2, 30, 8) + "\n";
  text += observationLine(14735, 89, 1, 1, 25) + "\n";
  text += observationLine(14735, 89, 13, 1, 9) + "\n";
  text += observationLine(14735, 89, 1, 1, 6) + "\n";
  const FileCheck check = checked(text);
  ASSERT_EQ(check.repeats.count, 1);
  EXPECT_EQ(check.repeats.kept[0].line, 4);
  ASSERT_EQ(check.outOfOrder.count, 1);
  EXPECT_EQ(check.outOfOrder.kept[0].line, 6);
  EXPECT_EQ(check.outOfOrder.kept[0].previousLine, 5);
  ASSERT_EQ(check.otherStations.count, 1);
  EXPECT_EQ(check.otherStations.kept[0].firstLine, 8);
  EXPECT_EQ(check.otherStations.kept[0].lastLine, 9);
  EXPECT_EQ(check.otherStationRecords, 2);
  ASSERT_EQ(check.impossibleDates.count, 3);
  EXPECT_EQ(check.impossibleDates.kept[0].line, 10);
  EXPECT_EQ(check.impossibleDates.kept[1].line, 11);
  EXPECT_EQ(check.impossibleDates.kept[2].line, 12);
  EXPECT_EQ(check.recordsCounted, 7);  // hours 0-6 of the file's station
  EXPECT_FALSE(inSequence(check));
}

// Hour 24 is hour 0 of the next day: the two are the same hour.
TEST_F(FileCheckTest, Hour24IsTheNextDaysHourZero) {
  std::string text = observationLine(14735, 89, 12, 31, 23) + "\n";
  text += observationLine(14735, 89, 12, 31, 24) + "\n";
  text += observationLine(14735, 90, 1, 1, 0) + "\n";
  const FileCheck check = checked(text);
  EXPECT_EQ(check.convention, HourConvention::zeroTo23);
  EXPECT_EQ(check.repeats.count, 1);
  EXPECT_EQ(check.repeats.kept[0].line, 3);
  ASSERT_EQ(check.periods.size(), 2u);  // 1989 Q4 and 1990 Q1
  EXPECT_EQ(check.periods[1].hours - check.periods[1].windSpeed, 2160 - 1);
}

// A file of hours 1-24 with no hour 0: hour h is the h-th hour of its day,
// so a whole year of them fills the year's quarters exactly.
TEST_F(FileCheckTest, AFileOfHours1To24IsReadInThatConvention) {
  std::string text;
  for (std::chrono::sys_days day = dayOf(1989, 1, 1); day < dayOf(1990, 1, 1);
       day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    for (int hour = 1; hour <= 24; ++hour) {
      text += observationLine(14735, 89, static_cast<int>(static_cast<unsigned>(date.month())),
                              static_cast<int>(static_cast<unsigned>(date.day())), hour) +
              "\n";
    }
  }
  const FileCheck check = checked(text);
  EXPECT_EQ(check.convention, HourConvention::oneTo24);
  EXPECT_EQ(quarterHours(check), (std::vector<int>{2160, 2184, 2208, 2208}));
  EXPECT_EQ(check.gaps.count, 0);
  EXPECT_EQ(check.repeats.count + check.outOfOrder.count, 0);
  for (const PeriodCounts& period : check.periods) EXPECT_EQ(period.joint, period.hours);
}

TEST_F(FileCheckTest, LinesThatCannotBeReadStopTheExpansionAndCountForNothing) {
  std::string text = observationLine(14735, 89, 1, 1, 0) + "\n";
  text += "1473589O1010110027 12 45 8 4\n";  // a letter O in the month
  text += std::string(5000, 'x') + "\n";
  text += std::string("\0\0\x01\xff", 4) + "\n";
  text += "\n";
  const FileCheck check = checked(text);
  EXPECT_EQ(check.linesRead, 5);
  EXPECT_EQ(check.recordsCounted, 1);
  ASSERT_EQ(check.stops.count, 3);
  EXPECT_EQ(check.stops.kept[0].failure.words(),
            "INVALID CHARACTER IN INTEGER FIELD, LINE 2, COLUMNS 8-9: 'O1'");
  EXPECT_EQ(check.stops.kept[0].line, 2);
  EXPECT_FALSE(readsCleanly(check));
  EXPECT_EQ(check.impossibleDates.count, 0);
  ASSERT_EQ(check.blankLines.count, 1);  // a blank line is a finding of its own
  EXPECT_EQ(check.blankLines.kept[0], 5);
}

// A file of more lines than 32 bits count: every finding names its line.
TEST_F(FileCheckTest, LinesPast32BitsAreNumberedInEveryFinding) {
  std::string text;
  for (const std::string_view fields : {"10027 12 45 8 4", "10027 12 45 8 4", "10027 12A45 8 4",
                                        "10027 12 45 8 4", "10027 12 45 8 4", "100275   45 8 4",
                                        "10027 12 45 8 4", "10027 12 45 8 4", "10027 98 45 8 4"}) {
    text += observationLine(14735, 89, 1, 1, 0, fields) + "\n";
  }
  // The station, the date and the hour of each line but the first two.
  text.replace(3 * 29 + 0, 5, "23456");
  text.replace(4 * 29 + 7, 4, "0230");
  text.replace(5 * 29 + 11, 2, "01");
  text.replace(6 * 29 + 11, 2, "03");
  text.replace(7 * 29 + 11, 2, "02");
  text.replace(8 * 29 + 11, 2, "04");
  std::string report;
  appendTextReport(checked(text, CheckSettings{}, *judge, std::int64_t{1} << 32), Threshold{},
                   report, [](std::string&) {});
  for (const std::string_view finding :
       {"line 4294967297, 1989-01-01 00, read before",
        "F6101 INVALID CHARACTER IN INTEGER FIELD, LINE 4294967298, COLUMNS 22-24: 'A45'",
        "line 4294967299, station 23456", "line 4294967300, 1989-02-30 00",
        "line 4294967301, wind speed '5  ' reads 5",
        "line 4294967303, 1989-01-01 02, after 1989-01-01 03 on line 4294967302",
        "wind speed above 97 kt: 1\r\n    line 4294967304: ' 98'"}) {
    EXPECT_NE(report.find(finding), std::string::npos) << finding << "\n" << report;
  }
}

TEST_F(FileCheckTest, ListsKeepTheirFirstTenAndCountTheRest) {
  std::string text = observationLine(14735, 89, 1, 1, 0) + "\n";
  for (int copy = 0; copy < 25; ++copy) text += observationLine(14735, 89, 1, 1, 0) + "\n";
  const FileCheck check = checked(text);
  EXPECT_EQ(check.repeats.count, 25);
  EXPECT_EQ(check.repeats.kept.size(), 10u);
}

// Most lines are counted by a short way (a digit line of the station and
// month of the line before it, its fields answered by the tables); every
// other line by the rules. A judge with no table answers sends every line
// the long way, and the two must give the same report, every list entry
// included.
TEST_F(FileCheckTest, TheShortWayCountsEveryLineAsTheRulesDo) {
  constexpr std::string_view fields[] = {"10027 12 45 8 4", "---00  0-12 0 0", "   36 98105-  ",
                                         "05 275  -23 810", "1002722599 8 4",  "100271A2 45 8 4",
                                         "10027+12 4510 8", "100 7 12  5 8 4", "10027 12 45 8  ",
                                         "       12 45 8 4"};
  auto fieldsOf = [&](int hour) { return fields[static_cast<std::size_t>(hour * 7 % 10)]; };
  std::string text = hourlyLines(14735, dayOf(1995, 12, 30), dayOf(1996, 1, 3), fieldsOf);
  text += hourlyLines(23456, dayOf(1996, 1, 3), dayOf(1996, 1, 4), fieldsOf);
  text += hourlyLines(14735, dayOf(1996, 1, 2), dayOf(1996, 1, 5), fieldsOf);
  text += observationLine(14735, 96, 1, 4, 24) + "\n";
  text += observationLine(14735, 96, 1, 4, 25) + "\n";
  text += "14735 96 1 5 310027 12 45 8 4\n";
  text += observationLine(14735, 96, 1, 5, 4) + "\n";
  text += "147359601051\n";
  for (const int day : {28, 30, 29, 0, 31}) text += observationLine(14735, 96, 2, day, 5) + "\n";
  for (const int day : {28, 29}) text += observationLine(14735, 95, 2, day, 5) + "\n";
  auto prepareRulesOnly = [] {
    auto rulesOnly = std::make_unique<FieldJudge>();
    prepareRulesOnlyJudge(*rulesOnly);
    return rulesOnly;
  };
  const std::unique_ptr<FieldJudge> rulesOnly = prepareRulesOnly();
  for (const CheckSettings settings :
       {CheckSettings{true, true, false}, CheckSettings{false, false, true}}) {
    std::string shortWay;
    std::string longWay;
    const Threshold threshold;
    const FileCheck quick = checked(text, settings, *judge);
    appendTextReport(quick, threshold, shortWay, [](std::string&) {});
    appendCsvRows(quick, threshold, shortWay);
    const FileCheck slow = checked(text, settings, *rulesOnly);
    appendTextReport(slow, threshold, longWay, [](std::string&) {});
    appendCsvRows(slow, threshold, longWay);
    EXPECT_EQ(shortWay, longWay);
    EXPECT_GT(quick.recordsCounted, 100);
    EXPECT_GT(quick.mismatches.count, 10);
    EXPECT_GT(quick.otherStationRecords, 20);
  }
}

}  // namespace
}  // namespace talven::check
