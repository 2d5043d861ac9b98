// An hour's place in the rose at the edges of its classes and reasons, and
// the sectors' shares of the file's directions.
#include "check/wind_rose.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace talven::check {
namespace {

constexpr std::uint8_t bothValid = hourHasRecord | windDirectionValid | windSpeedValid;

// The counts of one hour of the given flags and wind.
WindCounts countsOfHour(std::uint8_t flags, std::optional<std::int32_t> direction,
                        std::optional<std::int32_t> speed) {
  const std::uint8_t code = windCodeOf(flags, {direction, speed});
  WindRose rose;
  countWind(&code, 0, 1, rose);
  return rose.period;
}

TEST(WindRoseCode, EachSpeedFallsInItsClassByTheEdges) {
  const std::vector<std::pair<int, int>> speedsAndClasses{{1, 0},  {3, 0},  {4, 1},  {6, 1},
                                                          {7, 2},  {10, 2}, {11, 3}, {16, 3},
                                                          {17, 4}, {21, 4}, {22, 5}, {199, 5}};
  for (const auto& [speed, speedClass] : speedsAndClasses) {
    const WindCounts counts = countsOfHour(bothValid, 9, speed);
    EXPECT_EQ(counts.byDirection[8][static_cast<std::size_t>(speedClass)], 1) << speed;
    EXPECT_EQ(counts.counted(), 1) << speed;
  }
}

TEST(WindRoseCode, AnHourLeftOutIsCountedByWhy) {
  struct Case {
    std::uint8_t flags;
    std::optional<std::int32_t> direction, speed;
    WindLeftOut why;
  };
  const std::vector<Case> cases{
      {hourHasRecord | windSpeedValid, std::nullopt, 5, WindLeftOut::missing},
      {hourHasRecord | windDirectionValid, 9, std::nullopt, WindLeftOut::missing},
      {hourHasRecord | windDirectionValid, 9, 250, WindLeftOut::missing},
      {hourHasRecord | windSpeedValid, 38, 5, WindLeftOut::highDirection},
      {hourHasRecord, 38, std::nullopt, WindLeftOut::highDirection},
      {bothValid, 0, 5, WindLeftOut::speedWithoutDirection},
      {bothValid, 9, 0, WindLeftOut::directionWithoutSpeed},
  };
  for (const Case& given : cases) {
    const WindCounts counts = countsOfHour(given.flags, given.direction, given.speed);
    EXPECT_EQ(counts.leftOut[static_cast<std::size_t>(given.why)], 1)
        << leftOutText(given.why) << " " << given.direction.value_or(-1);
    EXPECT_EQ(counts.leftOutHours(), 1);
    EXPECT_EQ(counts.counted(), 0);
  }
}

// The calm is the flags' calm, the quarter table's, whatever the values.
TEST(WindRoseCode, ACalmIsTheHoursCalmFlag) {
  EXPECT_EQ(countsOfHour(bothValid | calmHour, 0, 0).calms, 1);
  EXPECT_TRUE(isCalm(bothValid | calmHour));
  EXPECT_FALSE(isCalm(bothValid));
}

// Each of 12 sectors holds three directions, 360 those of 35, 36 and 01;
// each of 36 one, 360 that of 36.
TEST(WindRoseSectors, NoSectorIsFavoured) {
  WindCounts counts;
  for (std::size_t direction = 0; direction < windDirections; ++direction) {
    counts.byDirection[direction][0] = static_cast<std::int64_t>(1) << direction;
  }
  for (int sector = 0; sector < 12; ++sector) {
    const int first = (sector * 3 + 34) % 36;  // 0-based: 35 for 360
    std::int64_t expected = 0;
    for (int nth = 0; nth < 3; ++nth) expected |= std::int64_t{1} << ((first + nth) % 36);
    EXPECT_EQ(counts.hoursIn(12, sector, 0), expected) << sectorCentre(12, sector);
  }
  EXPECT_EQ(counts.hoursIn(36, 0, 0), std::int64_t{1} << 35);
  EXPECT_EQ(counts.hoursIn(36, 1, 0), 1);
  EXPECT_EQ(sectorCentre(12, 0), 360);
  EXPECT_EQ(sectorCentre(12, 11), 330);
  EXPECT_EQ(sectorCentre(36, 35), 350);
}

}  // namespace
}  // namespace talven::check
