#include "core/station_choice.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace talven
