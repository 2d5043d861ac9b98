// The quarter table in integers throughout, as talven-check lays it out.
#include "fill/completeness.h"

#include <chrono>
#include <cstdio>

#include "core/calendar.h"

namespace talven::fill {
namespace {

// Hours are tallied into the counts of a period, and the periods are judged against a percentage
// and laid out as text. parseThreshold turns the percentage into a whole number over a power of
// ten, which the test here cross-multiplies with the counts, so no rounding enters the verdict.
// addHour fills the counts that periodMeets and appendQuarterTable read; quarterLabel names a row
// from the period's start hour.
constexpr bool meetsThreshold(std::int64_t valid, std::int64_t hours, const Threshold& threshold) {
  return valid * 100 * threshold.scale >= threshold.scaled * hours;
}

// Rounds half up to a tenth, for display only: 1799 of 2000 hours shows as 90.0, yet fails a
// threshold of 90. No hours gives 0.0.
std::string percent(int valid, int hours) {
  const std::int64_t tenths = hours == 0 ? 0 : (2000 * std::int64_t{valid} + hours) / (2 * hours);
  return std::to_string(tenths / 10) + "." + static_cast<char>('0' + tenths % 10);
}

template <typename... Values>
void put(std::string& out, const char* format, Values... values) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, format, values...);
  // snprintf returns the full length even when the text was cut, so the append is capped at the
  // 511 characters stored.
  if (length > 0)
    out.append(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

}  // namespace

// "90.5" gives scaled 905 and scale 10; "100.5" ends as 1005 over 10 and is refused for exceeding
// 100. `threshold` changes only on success.
bool parseThreshold(std::string_view text, Threshold& threshold) {
  std::int64_t scaled = 0;
  std::int64_t scale = 1;
  bool period = false;
  bool digits = false;
  for (const char c : text) {
    if (c == '.' && !period) {
      period = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    if (period && scale == 1000000) return false;
    // Checked before each further digit, this keeps `scaled` small enough that the multiplication
    // cannot overflow.
    if (scaled > 100 * scale) return false;
    scaled = scaled * 10 + (c - '0');
    if (period) scale *= 10;
  }
  if (!digits || scaled > 100 * scale) return false;
  threshold = Threshold{scaled, scale, std::string(text)};
  return true;
}

// Takes two four-digit years from 1950 to 2049 in order, as in "1990-1994". `first` and `last` may
// be overwritten even when the result is false.
bool parseYears(std::string_view text, int& first, int& last) {
  const auto year = [](std::string_view digits, int& value) {
    if (digits.size() != 4) return false;
    value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return value >= 1950 && value <= 2049;
  };
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  return year(text.substr(0, dash), first) && year(text.substr(dash + 1), last) && first <= last;
}

void addHour(PeriodCounts& counts, std::uint8_t flags) {
  const auto has = [flags](std::uint8_t bits) { return (flags & bits) == bits; };
  ++counts.hours;
  counts.windDirection += has(windDirectionValid);
  counts.windSpeed += has(windSpeedValid);
  counts.temperature += has(temperatureValid);
  counts.ceiling += has(ceilingValid);
  counts.cloudCover += has(cloudCoverValid);
  // Stability needs all three flags in the same hour, and joint needs wind direction as well;
  // temperature counts towards neither.
  constexpr std::uint8_t stability = windSpeedValid | ceilingValid | cloudCoverValid;
  counts.stability += has(stability);
  counts.joint += has(stability | windDirectionValid);
}

int quarterStart(int trueHourNumber) { return check::periodUnitStart(trueHourNumber, false); }

int nextQuarterStart(int quarterStartHour) {
  return check::nextPeriodUnitStart(quarterStartHour, false);
}

// Ceiling and cloud cover have no test of their own but weigh in through stability. A period with
// no hours passes, since both sides are zero.
bool periodMeets(const PeriodCounts& counts, const Threshold& threshold) {
  for (const int valid : {counts.windDirection, counts.windSpeed, counts.temperature,
                          counts.stability, counts.joint}) {
    if (!meetsThreshold(valid, counts.hours, threshold)) return false;
  }
  return true;
}

std::string quarterLabel(const PeriodCounts& counts) {
  const auto date = check::dateOfDay(counts.start / 24);
  const unsigned month = static_cast<unsigned>(date.month());
  char label[16];
  // Whole-number division gives the quarter: March is 5 / 3 = 1, April 6 / 3 = 2.
  std::snprintf(label, sizeof label, "%d Q%u", static_cast<int>(date.year()), (month + 2) / 3);
  return label;
}

void appendQuarterTable(const std::vector<PeriodCounts>& quarters, const Threshold& threshold,
                        std::string& out) {
  put(out, "%-9s%6s%7s%7s%7s%7s%7s%7s%7s  meets %s\r\n", "quarter", "hours", "wdir", "wspd", "temp",
      "ceil", "cloud", "stab", "joint", threshold.text.c_str());
  for (const PeriodCounts& counts : quarters) {
    put(out, "%-9s%6d%7s%7s%7s%7s%7s%7s%7s  %s\r\n", quarterLabel(counts).c_str(), counts.hours,
        percent(counts.windDirection, counts.hours).c_str(),
        percent(counts.windSpeed, counts.hours).c_str(),
        percent(counts.temperature, counts.hours).c_str(),
        percent(counts.ceiling, counts.hours).c_str(),
        percent(counts.cloudCover, counts.hours).c_str(),
        percent(counts.stability, counts.hours).c_str(),
        percent(counts.joint, counts.hours).c_str(), periodMeets(counts, threshold) ? "yes" : "no");
  }
}

}  // namespace talven::fill
