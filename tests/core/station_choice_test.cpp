#include "core/station_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace talven {
namespace {

std::optional<std::int32_t> chosenOf(const std::vector<std::int32_t>& stations) {
  StationTally tally;
  for (std::int32_t station : stations) tally.count(station);
  return tally.chosen();
}

TEST(StationTally, MostRecordsWinsTheFirstToAppearOnATie) {
  struct Case {
    std::vector<std::int32_t> stations;
    std::optional<std::int32_t> chosen;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{14735}, 14735},
      {{99999, 14735, 14735}, 14735},         // a stray record on the first line
      {{14735, 14735, 23174, 23174}, 14735},  // a tie: the first to appear
      {{23174, 14735, 14735, 23174}, 23174},
      {{1, 2, 1, 2, 2}, 2},  // counted wherever they stand, not as runs
      {{0, -5, -5}, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(chosenOf(c.stations), c.chosen) << c.stations.size();
}

TEST(StationTally, CountsEachStationsRecords) {
  StationTally tally;
  for (std::int32_t station : {7, 7, 8, 7, 9}) tally.count(station);
  EXPECT_EQ(tally.recordsOf(7), 3);
  EXPECT_EQ(tally.recordsOf(8), 1);
  EXPECT_EQ(tally.recordsOf(10), 0);
}

// A line is a record of its station when its date columns read and give a
// real date and an hour 0-24; the short way over a month's digit lines
// counts as the rules do.
TEST(StationTally, TheFirstPassCountsTheRecordsOfRealDates) {
  StationPass pass;
  for (const std::string_view line : {
           "147358901010110027 12 45 8 4",  // counted, and its month remembered
           "147358901010210027 12 45 8 4",  // the short way
           "147358901012410027 12 45 8 4",  // hour 24
           "147358901012510027 12 45 8 4",  // hour 25: no
           "147358902290110027 12 45 8 4",  // 1989-02-29: no
           "147358902280110027 12 45 8 4",  // counted
           "14735 9 2 1 1",                 // blanks in the date columns: counted
           "1473589O1010110027 12 45 8 4",  // a letter in the month: no
           "",                              // a blank line is no record
           "231748901010010027 12 45 8 4",
       }) {
    tallyLine(pass, line);
  }
  EXPECT_EQ(pass.tally.recordsOf(14735), 5);
  EXPECT_EQ(pass.tally.recordsOf(23174), 1);
  EXPECT_EQ(pass.tally.recordsOf(0), 0);
  EXPECT_EQ(pass.tally.chosen(), 14735);
  EXPECT_EQ(pass.tally.conventionOf(14735), HourConvention::oneTo24);  // hour 24, no hour 0
  EXPECT_EQ(pass.tally.conventionOf(23174), HourConvention::zeroTo23);
  EXPECT_EQ(pass.tally.conventionOf(7), HourConvention::zeroTo23);
}

// A station's text is I5.5 where the number fits five digits, its plain
// digits otherwise; a station given as text is what fits I5.
TEST(StationText, FiveDigitsWhereTheyFitAndTheTextOfWhatFitsI5Reads) {
  const struct {
    std::int32_t station;
    std::string_view text;
  } shown[] = {{0, "00000"}, {12, "00012"}, {99999, "99999"}, {100000, "100000"}, {-12, "-12"}};
  for (const auto& c : shown) EXPECT_EQ(stationText(c.station), c.text) << c.station;
  const struct {
    std::string_view text;
    std::optional<std::int32_t> station;
  } parsed[] = {{"14735", 14735}, {"00012", 12},  {"-9999", -9999}, {"99999", 99999},
                {"-12345", {}},   {"123456", {}}, {"", {}},         {"-", {}},
                {"12a", {}},      {"-10000", {}}};
  for (const auto& c : parsed) {
    std::int32_t station = 0;
    const bool reads = parseStation(c.text, station);
    EXPECT_EQ(reads, c.station.has_value()) << "'" << c.text << "'";
    if (reads && c.station) {
      EXPECT_EQ(station, *c.station) << "'" << c.text << "'";
    }
  }
}

}  // namespace
}  // namespace talven
