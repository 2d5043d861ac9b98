// Completeness figures from exact counts: a percentage in whole tenths,
// halves rounded up, and the threshold test on the counts themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talven {

// A decimal threshold N as the fraction scaled / scale.
struct Threshold {
  std::int64_t scaled = 90;
  std::int64_t scale = 1;
  std::string_view text = "90";  // as given
};

// Digits with at most one period among them, at most six after it, and a
// value from 0 to 100; false for anything else.
bool parseThreshold(std::string_view text, Threshold& threshold);
inline constexpr int thresholdDecimals = 6;

// Why parseThreshold refuses a text, in words that follow the quoted text:
// "is not a number from 0 to 100", or that it has more decimals than the
// exact test allows.
std::string_view thresholdRefusal(std::string_view text);

// The valid hours still wanted for `valid` of `hours` to reach the
// threshold; 0 when they reach it.
constexpr std::int64_t hoursShortOf(std::int64_t valid, std::int64_t hours,
                                    const Threshold& threshold) {
  const std::int64_t wanted =
      (threshold.scaled * hours + 100 * threshold.scale - 1) / (100 * threshold.scale);
  return wanted > valid ? wanted - valid : 0;
}

// valid × 100 ≥ N × hours, exactly.
constexpr bool meetsThreshold(std::int64_t valid, std::int64_t hours, const Threshold& threshold) {
  return valid * 100 * threshold.scale >= threshold.scaled * hours;
}

// The percentage in tenths, halves up; 0 for no hours.
constexpr std::int64_t percentTenths(std::int64_t valid, std::int64_t hours) {
  return hours == 0 ? 0 : (2000 * valid + hours) / (2 * hours);
}

// "93.5", "100.0": the tenths written out.
std::string percentText(std::int64_t tenths);

}  // namespace talven
