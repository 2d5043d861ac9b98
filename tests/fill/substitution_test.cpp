// The fill rules of step 9 as arithmetic, and an hour's fields filled in
// their order.
#include "fill/substitution.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace talven::fill {
namespace {

TEST(Substitution, DirectionsMeetAlongTheShorterArcHalvesClockwise) {
  struct Case {
    int first, second, mean;
  };
  const Case cases[] = {
      {35, 1, 36},               // 350 and 10 degrees: north, written 36
      {1, 35, 36},  {36, 1, 1},  // 360 and 10: 5 degrees, halves clockwise
      {27, 27, 27}, {10, 11, 11}, {11, 10, 11}, {9, 18, 14},  // 90 apart: still a mean
      {1, 13, 0},                                             // 120 degrees apart: none
      {9, 27, 0},                                             // opposite: none
      {34, 8, 0},  // 340 and 80, 100 degrees apart across north: none
      {33, 6, 2},  // 330 and 60, 90 apart across north: 15, halves clockwise to 20
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shorterArcMean(c.first, c.second), c.mean) << c.first << " " << c.second;
  }
}

TEST(Substitution, TemperaturesMeetToTheWholeDegreeHalvesAwayFromZero) {
  struct Case {
    int first, second, mean;
  };
  const Case cases[] = {{45, 48, 47}, {45, 47, 46}, {-5, -6, -6},    {-1, 0, -1},
                        {0, 1, 1},    {-2, 1, -1},  {-99, -98, -99}, {998, 999, 999}};
  for (const Case& c : cases) {
    EXPECT_EQ(temperatureMean(c.first, c.second), c.mean) << c.first << " " << c.second;
  }
}

RecordOutcome hourOf(RepairTables& tables, std::string_view fields) {
  char columns[28];
  std::memset(columns, ' ', sizeof columns);
  std::memcpy(columns + 13, fields.data(), fields.size());
  RecordOutcome outcome;
  repairRecord(tables, columns, outcome);
  return outcome;
}

TEST(Substitution, AnHoursWindSpeedIsFilledBeforeItsDirectionAndItsCoversBeforeTheOpaque) {
  const RepairTablesHandle tables = allocateRepairTables();
  HourFill fill;
  fillHour(hourOf(*tables, "10027  0 45 8 4"), hourOf(*tables, "               "),
           hourOf(*tables, "10013  0 48   4"), fill);
  EXPECT_EQ(fill.rules[valueIndex(ObservationField::windSpeed)], FillRule::calm);
  EXPECT_EQ(fill.rules[valueIndex(ObservationField::windDirection)], FillRule::calm);
  EXPECT_EQ(std::string_view(fill.texts[valueIndex(ObservationField::windDirection)].data(), 2),
            "00");
  EXPECT_EQ(fill.rules[valueIndex(ObservationField::ceiling)], FillRule::persistence);
  EXPECT_EQ(fill.rules[valueIndex(ObservationField::totalCover)], FillRule::none);  // none after
  // The expansion derives the opaque cover from the filled ceiling.
  EXPECT_EQ(fill.rules[valueIndex(ObservationField::opaqueCover)], FillRule::none);
  EXPECT_TRUE(fill.derivedByExpansion);
}

}  // namespace
}  // namespace talven::fill
