/*
 * Checks the steps by which one report is picked for a local hour. A type code gives a kind, a
 * zone offset turns a UTC minute into an hour and a signed distance from it, and kind and distance
 * then rank two candidates. The tests hand values straight to the functions, with no files and no
 * shared state, and the table tests print the input of a failing row.
 */
#include "import/report_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace talven::import {
namespace {

TEST(ReportChoice, KindsInTheirOrder) {
  // Codes fill five characters, padded with blanks, and the whole field counts: SOD is a summary
  // but SODX is special, so matching on the first three letters would fail here.
  const struct {
    std::string_view type;
    ReportKind kind;
  } cases[] = {
      {"FM-15", ReportKind::routine},  {"SAO  ", ReportKind::routine},
      {"AUTO ", ReportKind::routine},  {"SY-MT", ReportKind::routine},
      {"FM-12", ReportKind::synoptic}, {"SY-SA", ReportKind::synoptic},
      {"SY-AE", ReportKind::synoptic}, {"FM-16", ReportKind::special},
      {"SAOSP", ReportKind::special},  {"FM-18", ReportKind::special},
      {"99999", ReportKind::special},  {"SOD  ", ReportKind::summary},
      {"SOM  ", ReportKind::summary},  {"SODX ", ReportKind::special},
  };
  for (const auto& c : cases) EXPECT_EQ(kindOf(c.type), c.kind) << c.type;
}

// Offsets run from -12:00 to +14:00, and minutes need two digits below 60. The sign covers the
// minutes too: -09:30 is -(9 * 60 + 30) = -570, not -510.
TEST(ReportChoice, TimeZones) {
  const struct {
    std::string_view text;
    bool read;
    std::int32_t minutes;
    std::string_view shown;
  } cases[] = {
      {"-6", true, -360, "UTC-06:00"},
      {"+1", true, 60, "UTC+01:00"},
      {"1", true, 60, "UTC+01:00"},
      {"+5:30", true, 330, "UTC+05:30"},
      {"0", true, 0, "UTC+00:00"},
      {"-12", true, -720, "UTC-12:00"},
      {"+14", true, 840, "UTC+14:00"},
      {"-09:30", true, -570, "UTC-09:30"},
      {"-13", false, 0, ""},
      {"+14:01", false, 0, ""},
      {"-12:30", false, 0, ""},
      {"+5:3", false, 0, ""},
      {"+5:60", false, 0, ""},
      {"", false, 0, ""},
      {"+", false, 0, ""},
      {"six", false, 0, ""},
      {"+123", false, 0, ""},
      {"5:30:00", false, 0, ""},
  };
  for (const auto& c : cases) {
    std::int32_t minutes = 0;
    EXPECT_EQ(parseTimeZone(c.text, minutes), c.read) << c.text;
    // A refused text has no offset to compare; what it leaves in minutes is not checked.
    if (!c.read) continue;
    EXPECT_EQ(minutes, c.minutes) << c.text;
    EXPECT_EQ(zoneText(minutes), c.shown) << c.text;
  }
}

// The division must round down, also below zero: minute 51 at -360 is -309, which lies 9 minutes
// before hour -5. Hours are not wrapped into a day, so 1431 gives hour 24.
TEST(ReportChoice, LocalHourRoundsHalfAnHourUp) {
  const std::int64_t day = 1440;
  const struct {
    std::int64_t utcMinute;
    std::int32_t zone;
    std::int64_t hour;
    std::int32_t minutes;
  } cases[] = {
      {51, 0, 1, -9},           {29, 0, 0, 29},     {30, 0, 1, -30},    {0, 0, 0, 0},
      {day + 51, -360, 19, -9}, {51, -360, -5, -9}, {0, 60, 1, 0},      {20, 330, 6, -10},
      {-31, 0, -1, 29},         {-30, 0, 0, -30},   {359, -360, 0, -1}, {day - 9, 0, 24, -9},
  };
  for (const auto& c : cases) {
    const LocalHour local = localHourOf(c.utcMinute, c.zone);
    EXPECT_EQ(local.hour, c.hour) << c.utcMinute << " " << c.zone;
    EXPECT_EQ(local.minutesFromHour, c.minutes) << c.utcMinute << " " << c.zone;
  }
}

TEST(ReportChoice, KindFirstThenNearestThenEarlierLine) {
  const Candidate routineFar{ReportKind::routine, -29, 0, 50};
  const Candidate routineNear{ReportKind::routine, 9, 0, 60};
  const Candidate synopticOnTheHour{ReportKind::synoptic, 0, 0, 10};
  const Candidate specialOnTheHour{ReportKind::special, 0, 0, 5};
  // Kind outweighs distance: a routine report 29 minutes off beats a synoptic one on the hour.
  EXPECT_TRUE(preferred(routineFar, synopticOnTheHour));
  EXPECT_TRUE(preferred(synopticOnTheHour, specialOnTheHour));
  // Within a kind 9 minutes beat 29, although the nearer report stands on the later line.
  EXPECT_TRUE(preferred(routineNear, routineFar));
  // As near before the hour as after it: the earlier line, the input
  // named first before the lower line number.
  const Candidate before{ReportKind::special, -10, 0, 8};
  const Candidate after{ReportKind::special, 10, 0, 7};
  EXPECT_TRUE(preferred(after, before));
  EXPECT_FALSE(preferred(before, after));
  const Candidate secondInput{ReportKind::special, 10, 1, 1};
  EXPECT_TRUE(preferred(before, secondInput));
  // The order is strict, so a candidate is not preferred to its equal.
  EXPECT_FALSE(preferred(before, before));
}

}  // namespace
}  // namespace talven::import
