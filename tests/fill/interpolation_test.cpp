// The two-hour interpolation as arithmetic: thirds of the way, to the
// nearest whole unit on either side of zero.
#include "fill/interpolation.h"

#include <gtest/gtest.h>

namespace talven::fill {
namespace {

TEST(Interpolation, ThirdsOfTheWayToTheNearestWholeUnit) {
  struct Case {
    int first, last, thirds, value;
  };
  const Case cases[] = {
      {40, 45, 1, 42},  {40, 45, 2, 43},   // 41.67 and 43.33
      {-5, -10, 1, -7}, {-5, -10, 2, -8},  // -6.67 and -8.33: not toward zero
      {-2, 2, 1, -1},   {-2, 2, 2, 1},     // across zero
      {-1, 1, 1, 0},    {-1, 1, 2, 0},     // -0.33 and 0.33
      {0, 10, 1, 3},    {0, 10, 2, 7},     // covers
      {45, 45, 1, 45},  {-99, 999, 2, 633},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interpolatedValue(c.first, c.last, c.thirds), c.value)
        << c.first << " " << c.last << " " << c.thirds;
  }
}

}  // namespace
}  // namespace talven::fill
