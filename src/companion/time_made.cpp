// The calendar of std::chrono turns the seconds into a date; the value
// and the clock come through the platform layer.
#include "companion/time_made.h"

#include <chrono>

#include "companion/run.h"
#include "core/text_builder.h"
#include "platform/platform.h"

namespace talven::companion {

// Takes digits alone: an empty text, a sign, a space or a decimal point is refused, while leading
// zeros pass, so "007" gives 7. `seconds` is written only on success.
bool parseEpochSeconds(std::string_view text, std::int64_t& seconds) {
  if (text.empty()) return false;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Tested after each digit, not once at the end, so a very long run of digits is refused as
    // soon as it passes the limit and the value does not go on growing.
    if (value > latestEpochSecond) return false;
  }
  seconds = value;
  return true;
}

std::string utcTimeText(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds{seconds}};
  // Rounds down to midnight, which leaves a remainder of 0 to 86399 seconds for the clock. For
  // example, 90061 is one whole day and 3661 seconds: 1970-01-02, at hour 1, minute 1, second 1.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> clock{time - day};
  std::string text;
  appendParts(text, decimalText(static_cast<int>(date.year()), 4).view(), "-",
              decimalText(static_cast<int>(static_cast<unsigned>(date.month())), 2).view(), "-",
              decimalText(static_cast<int>(static_cast<unsigned>(date.day())), 2).view(), "T",
              decimalText(static_cast<int>(clock.hours().count()), 2).view(), ":",
              decimalText(static_cast<int>(clock.minutes().count()), 2).view(), ":",
              decimalText(static_cast<int>(clock.seconds().count()), 2).view(), "Z");
  return text;
}

bool readTimeMade(TimeMade& made) {
  std::string value;
  // The clock serves only when no value is found; one that does not parse fails with a message and
  // never falls back to it.
  if (!platform::environmentValue(std::string(fixedTimeVariable).c_str(), value)) {
    made = {platform::secondsSinceEpoch(), false};
    return true;
  }
  if (!parseEpochSeconds(value, made.seconds)) {
    std::string reason;
    appendQuoted(reason, value);
    reason += " is not a decimal count of seconds since 1970-01-01T00:00:00Z (0 to ";
    appendNumber(reason, latestEpochSecond);
    reason += "); set it as `date +%s` gives it, or unset it for the clock's time";
    complain(fixedTimeVariable, reason);
    return false;
  }
  made.fixed = true;
  return true;
}

}  // namespace talven::companion
