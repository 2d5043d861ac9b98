// The completeness of each calendar quarter, by talven-check's meaning:
// per quarter its hours and the hours valid for each field and for the
// stability inputs and joint recovery, and the threshold test on the exact
// counts.
//
// Kept here until the core holds talven-check's quarter table, which both
// programs will then share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talven::fill {

// An hour's flags: one bit for a record, one for each field valid.
inline constexpr std::uint8_t hourHasRecord = 1;
inline constexpr std::uint8_t windDirectionValid = 1 << 1;
inline constexpr std::uint8_t windSpeedValid = 1 << 2;
inline constexpr std::uint8_t temperatureValid = 1 << 3;
inline constexpr std::uint8_t ceilingValid = 1 << 4;
inline constexpr std::uint8_t cloudCoverValid = 1 << 5;

struct Threshold {
  std::int64_t scaled = 90;
  std::int64_t scale = 1;
  std::string text = "90";  // as given
};

bool parseThreshold(std::string_view text, Threshold& threshold);

// "1986-1990": two calendar years from 1950 to 2049, the first not after
// the second.
bool parseYears(std::string_view text, int& first, int& last);

struct PeriodCounts {
  int start = 0;  // first true hour
  int hours = 0;
  int windDirection = 0, windSpeed = 0, temperature = 0, ceiling = 0, cloudCover = 0;
  int stability = 0, joint = 0;
};

void addHour(PeriodCounts& counts, std::uint8_t flags);

// The first true hour of a true hour's calendar quarter, and of the next.
int quarterStart(int trueHourNumber);
int nextQuarterStart(int quarterStartHour);

bool periodMeets(const PeriodCounts& counts, const Threshold& threshold);

// The quarters from the one holding `first` through the one holding
// `last`, each counted from `flagsOf(trueHour)`.
template <typename FlagsOf>
std::vector<PeriodCounts> quarterCounts(int first, int last, FlagsOf flagsOf) {
  std::vector<PeriodCounts> quarters;
  for (int start = quarterStart(first); start <= last;) {
    const int end = nextQuarterStart(start);
    PeriodCounts counts;
    counts.start = start;
    for (int hour = start; hour < end; ++hour) addHour(counts, flagsOf(hour));
    quarters.push_back(counts);
    start = end;
  }
  return quarters;
}

// "1989 Q1".
std::string quarterLabel(const PeriodCounts& counts);

// talven-check's table: a heading line, then a line per quarter, each
// ending in CR LF.
void appendQuarterTable(const std::vector<PeriodCounts>& quarters, const Threshold& threshold,
                        std::string& out);

}  // namespace talven::fill
