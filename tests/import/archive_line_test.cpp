/*
 * Checks how one line of archive text becomes an ArchiveReport, or a LineFault saying why it does
 * not. readArchiveLine leaves in the report views of the caller's string, so a line has to stay
 * alive while its fields are compared. The date and time come out as a single number, the minutes
 * that utcMinuteOf counts. One full line is written out here; the others mostly come from
 * archiveLine's defaults with one thing altered, so that the outcome can be laid to that change.
 */
#include "import/archive_line.h"

#include <gtest/gtest.h>

#include <string>

#include "import/archive_lines.h"

namespace talven::import {
namespace {

using testing::ArchiveFields;
using testing::archiveLine;
using testing::archiveLineWith;

// Fields are expected as the line spells them, with sign, leading zeros and padding, as in "+0205"
// and "KORD "; only the year and the time are turned into numbers.
TEST(ArchiveLine, ReadsTheDocumentedLine) {
  const std::string line =
      "0250725300948462014010100517+41995-087934FM-15+0205KORD "
      "V0302505N00155005795MN0024145N5-01115-01445102735ADDAA101000895AU110030015AW1715GA1085+"
      "005795991GD14991+0057959GE19MSL   +99999+99999GF199999990990005791991991MA1";
  ArchiveReport report;
  ASSERT_EQ(readArchiveLine(line, report), LineFault::none);
  EXPECT_EQ(report.usaf, "725300");
  EXPECT_EQ(report.wban, "94846");
  EXPECT_EQ(report.year, 2014);
  std::int64_t minute = 0;
  ASSERT_TRUE(utcMinuteOf(2014, 1, 1, 0, 51, minute));
  EXPECT_EQ(report.utcMinute, minute);
  EXPECT_EQ(report.reportType, "FM-15");
  EXPECT_EQ(report.latitude, "+41995");
  EXPECT_EQ(report.longitude, "-087934");
  EXPECT_EQ(report.elevation, "+0205");
  EXPECT_EQ(report.callLetters, "KORD ");
  EXPECT_EQ(report.windDirection, "250");
  EXPECT_EQ(report.windType, 'N');
  EXPECT_EQ(report.windSpeed, "0015");
  EXPECT_EQ(report.ceiling, "00579");
  EXPECT_EQ(report.temperature, "-0111");
  EXPECT_EQ(report.skyCondition, "GF199999990990005791991991");
  EXPECT_EQ(report.layers[0], "GD14991+0057959");
  // Index n holds group GD(n + 1). The line has GD1 alone, so the views after layers[0] stay
  // empty.
  for (int layer = 1; layer < layerGroups; ++layer) EXPECT_TRUE(report.layers[layer].empty());
}

// The table checks only whether a time is accepted: the year 1 is, the year 0 is not, and hour 24
// and minute 60 are refused rather than carried over.
TEST(ArchiveLine, MinutesCountFrom1950InUtc) {
  const struct {
    int year, month, day, hour, minute;
    bool real;
  } cases[] = {
      {1950, 1, 1, 0, 0, true},   {2016, 2, 29, 12, 0, true}, {1, 1, 1, 0, 0, true},
      {2015, 2, 29, 0, 0, false}, {2014, 13, 1, 0, 0, false}, {2014, 1, 0, 0, 0, false},
      {2014, 1, 1, 24, 0, false}, {2014, 1, 1, 0, 60, false}, {0, 1, 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    std::int64_t minute = 0;
    EXPECT_EQ(utcMinuteOf(c.year, c.month, c.day, c.hour, c.minute, minute), c.real)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
  const auto minuteOf = [](int year, int month, int day, int hour, int minute) {
    std::int64_t value = 0;
    EXPECT_TRUE(utcMinuteOf(year, month, day, hour, minute, value));
    return value;
  };
  EXPECT_EQ(minuteOf(1950, 1, 1, 0, 0), 0);
  // One whole day is 1440 minutes, and 01:05 adds 65.
  EXPECT_EQ(minuteOf(1950, 1, 2, 1, 5), 1440 + 65);
  // Times before 1950 count downwards, so the result has to be signed.
  EXPECT_EQ(minuteOf(1949, 12, 31, 23, 59), -1);
  // 2016 is a leap year: one hour is left of 28 February and 29 February adds 24, which makes 25.
  // Without the leap day the difference would be 60 minutes.
  EXPECT_EQ(minuteOf(2016, 3, 1, 0, 0) - minuteOf(2016, 2, 28, 23, 0), 25 * 60);
}

TEST(ArchiveLine, RefusesWhatIsNoReport) {
  const std::string good = archiveLine(ArchiveFields{});
  ArchiveReport report;
  ASSERT_EQ(readArchiveLine(good, report), LineFault::none);
  // Columns are counted from 1, hence the - 1, so column 0 must not be passed. The change is made
  // on a copy, and good stays intact for the next case.
  const auto changed = [&good](std::size_t column, char character) {
    std::string line = good;
    line[column - 1] = character;
    return line;
  };
  const struct {
    std::string line;
    LineFault fault;
  } cases[] = {
      {good.substr(0, 104), LineFault::tooShort},
      {"", LineFault::tooShort},
      {changed(1, 'x'), LineFault::notDigits},    // the length
      {changed(15, ' '), LineFault::notDigits},   // the WBAN number
      {changed(20, 'A'), LineFault::notDigits},   // the date
      {changed(27, '-'), LineFault::notDigits},   // the time
      {changed(29, '4'), LineFault::notDigits},   // the latitude's sign
      {changed(63, 'O'), LineFault::notDigits},   // the wind direction
      {changed(69, ' '), LineFault::notDigits},   // the wind speed
      {changed(75, 'x'), LineFault::notDigits},   // the ceiling
      {changed(88, '0'), LineFault::notDigits},   // the temperature's sign
      {changed(104, '.'), LineFault::notDigits},  // the pressure
      {archiveLineWith([&](ArchiveFields& f) { f.date = "20140230"; }), LineFault::notATime},
      {archiveLineWith([&](ArchiveFields& f) { f.date = "20141301"; }), LineFault::notATime},
      {archiveLineWith([&](ArchiveFields& f) { f.time = "2400"; }), LineFault::notATime},
      {archiveLineWith([&](ArchiveFields& f) { f.time = "1260"; }), LineFault::notATime},
      {archiveLineWith([&](ArchiveFields& f) { f.date = "00000101"; }), LineFault::notATime},
  };
  // The default line is exactly 105 characters and reads, so 104 is the longest that is too short.
  // A date such as 20140230 passes as digits and fails only as a time, which is why it has a fault
  // of its own.
  for (const auto& c : cases) {
    EXPECT_EQ(readArchiveLine(c.line, report), c.fault) << c.line;
  }
  // Letters in the USAF number and the quality codes are the archive's own.
  EXPECT_EQ(readArchiveLine(archiveLineWith([&](ArchiveFields& f) {
                              // This line is a temporary that ends with the statement, so only the
                              // returned fault may be checked, not the views left in report.
                              f.usaf = "A51255";
                              f.directionQuality = 'M';
                            }),
                            report),
            LineFault::none);
}

TEST(ArchiveLine, FindsTheCoverGroupsOfTheAdditionalSectionOnly) {
  const std::string sky = "GF108991990990999999991991";
  const std::string layer2 = "GD23991+0057959";
  const struct {
    std::string additional;
    std::string remarks;
    std::string sky;
    std::string secondLayer;
  } cases[] = {
      {"AA101000895" + sky + layer2, "", sky, layer2},
      {layer2 + "MA1102575100115", "MET GF108991990990999999991991", "", layer2},
      // Characters after an identifier that lack the group's form.
      {"GF108X91990990999999991991" + layer2.substr(0, 10), "", "", ""},
      {"GD23X91+0057959", "", "", ""},
      // A group past EQD or QNN is not of the additional section.
      {"AA101000895EQDQ01+000000SCOTLC" + sky, "", "", ""},
      {"QNN" + sky, "", "", ""},
      // An identifier met inside another group, then the group itself.
      {"GD2GD23991+0057959", "", "", layer2},
  };
  for (const auto& c : cases) {
    // A new report for each case, so that an expected empty group cannot be confused with one
    // found in the line before.
    ArchiveReport report;
    // The report's fields are views of the line, which must outlive them.
    const std::string line = archiveLineWith([&](ArchiveFields& f) {
      f.additional = c.additional;
      f.remarks = c.remarks;
    });
    ASSERT_EQ(readArchiveLine(line, report), LineFault::none);
    EXPECT_EQ(report.skyCondition, c.sky) << c.additional;
    // layers[1] is group GD2. In the last case the first GD2 is followed by "GD23991", which does
    // not fit the form, so the search has to go on inside those characters to find the real group
    // three further on.
    EXPECT_EQ(report.layers[1], c.secondLayer) << c.additional;
  }
  // Without ADD right after the mandatory section there is none.
  std::string line = archiveLineWith([&](ArchiveFields& f) { f.additional = sky; });
  // Index 105 is column 106, the A of ADD. The sky group still stands in the line but must not be
  // found, while the mandatory section before it reads without a fault.
  line[105] = 'X';
  ArchiveReport report;
  ASSERT_EQ(readArchiveLine(line, report), LineFault::none);
  EXPECT_TRUE(report.skyCondition.empty());
}

}  // namespace
}  // namespace talven::import
