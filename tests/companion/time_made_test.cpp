// The time a page gives: SOURCE_DATE_EPOCH's value taken only as a
// decimal count of seconds, and any second written as ISO 8601 in UTC.
#include "companion/time_made.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace talven {
namespace {

using companion::parseEpochSeconds;
using companion::utcTimeText;

// The largest count taken is 253402300799, the last second of year 9999, so the year keeps four
// digits; one second more is refused. Leading zeros change nothing, but a sign, a blank on either
// side, a fraction or an empty text refuses the whole value.
TEST(TimeMade, OnlyADecimalCountOfSecondsFixesTheTime) {
  const struct {
    const char* text;
    bool taken;
    std::int64_t seconds;
  } cases[] = {
      {"0", true, 0},
      {"1799080800", true, 1799080800},
      {"0001799080800", true, 1799080800},
      {"253402300799", true, 253402300799},
      {"253402300800", false, 0},
      {"", false, 0},
      {"-1", false, 0},
      {"+5", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"1.5", false, 0},
      {"12x", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -7, so a refusal that wrote even 0 here would show.
    std::int64_t seconds = -7;
    EXPECT_EQ(parseEpochSeconds(c.text, seconds), c.taken);
    EXPECT_EQ(seconds, c.taken ? c.seconds : -7);
  }
}

// The seconds fall where a calendar slips: day 11016 (951782400 / 86400) is the leap day of 2000,
// a century year, and 1830297599 is one second before a new year.
TEST(TimeMade, ASecondIsWrittenAsIso8601InUtc) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {1799080800, "2027-01-04T16:40:00Z"},
      {1830297599, "2027-12-31T23:59:59Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utcTimeText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace talven
