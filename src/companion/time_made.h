// When a file of a run is made, for the file to say: the system clock, or
// the time SOURCE_DATE_EPOCH fixes, so that a run made again writes the
// same bytes. A value that is not a decimal count of seconds is refused,
// as reproducible builds' own tools refuse it: a file that silently took
// the clock's time would not be the one asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talven::companion {

inline constexpr std::string_view fixedTimeVariable = "SOURCE_DATE_EPOCH";

// The latest second a date of four-digit years holds: 9999-12-31T23:59:59Z.
inline constexpr std::int64_t latestEpochSecond = 253402300799;

struct TimeMade {
  std::int64_t seconds = 0;  // since 1970-01-01 00:00 UTC
  bool fixed = false;        // by SOURCE_DATE_EPOCH, not read from the clock
};

// Decimal digits alone, 0 to latestEpochSecond.
bool parseEpochSeconds(std::string_view text, std::int64_t& seconds);

// ISO 8601 in UTC: "2027-01-04T16:40:00Z".
std::string utcTimeText(std::int64_t seconds);

// The time SOURCE_DATE_EPOCH fixes, or the clock's when it is not set;
// false, with the refusal said, when its value is not a count of seconds.
bool readTimeMade(TimeMade& made);

}  // namespace talven::companion
