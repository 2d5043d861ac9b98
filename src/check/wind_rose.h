// The wind of a checked file, counted for its rose and its joint frequency
// table: each hour of the period by the direction its wind blows from and
// the class of its speed, the calms apart, and the hours whose wind cannot
// stand in the rose counted by why.
//
// While the file is read, each hour's wind is kept as one byte on a line
// of hours beside the hours' flags, by the hour's first record as the flags
// are; once the period is known, the bytes of its hours are counted, year
// by year. A sector of 12 holds three of the file's tens-of-degrees
// directions (360 holds 35, 36 and 01), so that no sector is favoured; a
// sector of 36 holds one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_judgement.h"

namespace talven::check {

inline constexpr int windDirections = 36;  // 01 (10 degrees) to 36 (north)
inline constexpr int speedClassCount = 6;
// The lowest speed of each class, in knots; the last class has no top.
inline constexpr std::array<int, speedClassCount> speedClassLowest{1, 4, 7, 11, 17, 22};
inline constexpr int defaultSectors = 12;

// "1-3", ... "22+".
std::string_view speedClassName(int speedClass);

// Why an hour's wind is not in the rose.
enum class WindLeftOut : std::uint8_t {
  missing,                // a direction or speed blank or not valid
  highDirection,          // a direction above 36
  speedWithoutDirection,  // a direction 00 with a speed above 0
  directionWithoutSpeed   // a speed 0 with a direction other than 00
};
inline constexpr int leftOutKinds = 4;
std::string_view leftOutText(WindLeftOut kind);

// An hour's wind as one byte, from the hour's flags and the numbers its
// wind fields read as: never 0, which stands for no record.
std::uint8_t windCodeOf(std::uint8_t flags, const WindValues& wind);

// The hours of a stretch by the rose's places.
struct WindCounts {
  // [direction - 1][speed class]
  std::array<std::array<std::int64_t, speedClassCount>, windDirections> byDirection{};
  std::int64_t calms = 0;
  std::array<std::int64_t, leftOutKinds> leftOut{};

  // The hours the rose's percentages are of: the calms and every sector's.
  std::int64_t counted() const;
  std::int64_t leftOutHours() const;
  std::int64_t hoursIn(int sectors, int sector, int speedClass) const;
  std::int64_t hoursIn(int sectors, int sector) const;
};

// The wind of a file's period and of each of its calendar years.
struct WindRose {
  int sectors = defaultSectors;
  WindCounts period;
  int firstYear = 0;
  std::vector<WindCounts> years;  // firstYear, firstYear + 1, ...
};

// The centre of a sector in degrees, from north clockwise: 360, 30, ...
int sectorCentre(int sectors, int sector);

// Counts the codes of the true hours from `periodStart` to `periodEnd`
// (the code of true hour h is codes[h - periodStart]).
void countWind(const std::uint8_t* codes, int periodStart, int periodEnd, WindRose& rose);

// The joint frequency table as CSV, CR LF after every row: the header, a
// row for every sector and speed class, zeros included, then the calms.
void appendFrequencyCsv(const WindCounts& counts, int sectors, std::string& out);

// A percentage of the counted hours as the rose and the table give it.
std::string windPercentText(std::int64_t hours, const WindCounts& counts);

}  // namespace talven::check
