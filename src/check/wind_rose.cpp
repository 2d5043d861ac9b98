// Counting the wind: an hour's byte, the period's hours year by year, and
// the table written out.
#include "check/wind_rose.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/completeness.h"
#include "core/quarter_table.h"
#include "core/text_builder.h"
#include "core/threshold.h"

namespace talven::check {
namespace {

// The bytes: a cell of the rose from 1, then the calm, then the reasons.
constexpr int cellCodes = windDirections * speedClassCount;
// With 36 directions of 6 classes the cells take 1 to 216, the calm 217 and the reasons 218 to
// 221; 0 stays free for an hour without a record.
constexpr std::uint8_t calmCode = cellCodes + 1;
constexpr std::uint8_t firstLeftOutCode = calmCode + 1;
// Keeps the highest code within a byte. A seventh speed class would already fail here: 252 cells
// put the first reason at 254, and 254 + 4 is 258.
static_assert(firstLeftOutCode + leftOutKinds <= 256);

// Relies on WindLeftOut counting up from 0 without gaps, since addCode subtracts the same base to
// index `leftOut`.
constexpr std::uint8_t leftOutCode(WindLeftOut kind) {
  return static_cast<std::uint8_t>(firstLeftOutCode + static_cast<int>(kind));
}

// Climbs while the speed reaches the next class's lowest: 12 passes 4, 7 and 11, stops before 17
// and gives class 3. A speed of 0 would also land in class 0, so windCodeOf sorts zeros out
// beforehand.
int speedClassOf(std::int32_t speed) {
  int speedClass = 0;
  while (speedClass + 1 < speedClassCount &&
         speed >= speedClassLowest[static_cast<std::size_t>(speedClass + 1)]) {
    ++speedClass;
  }
  return speedClass;
}

// Undoes windCodeOf's packing: code 160 is cell 159, and 159 / 6 = 26 with remainder 3, so
// direction 27 in class 3. Codes must come from windCodeOf or be 0, as the last branch indexes
// without a check.
void addCode(WindCounts& counts, std::uint8_t code) {
  if (code == 0) return;
  if (code <= cellCodes) {
    const int cell = code - 1;
    ++counts.byDirection[static_cast<std::size_t>(cell / speedClassCount)]
                        [static_cast<std::size_t>(cell % speedClassCount)];
  } else if (code == calmCode) {
    ++counts.calms;
  } else {
    ++counts.leftOut[static_cast<std::size_t>(code - firstLeftOutCode)];
  }
}

// A new member of WindCounts has to be added here too, or the period's total will lack it.
void addCounts(WindCounts& sum, const WindCounts& counts) {
  for (std::size_t direction = 0; direction < sum.byDirection.size(); ++direction) {
    for (std::size_t speedClass = 0; speedClass < speedClassCount; ++speedClass) {
      sum.byDirection[direction][speedClass] += counts.byDirection[direction][speedClass];
    }
  }
  sum.calms += counts.calms;
  for (std::size_t kind = 0; kind < sum.leftOut.size(); ++kind)
    sum.leftOut[kind] += counts.leftOut[kind];
}

// The file's direction (1-36) of a sector's `nth` direction, counted from
// its most anticlockwise one.
int directionIn(int sectors, int sector, int nth) {
  const int width = windDirections / sectors;
  // With 12 sectors the width is 3, so sector 0 gives -1, 0 and 1, and sector 1 gives 2, 3 and 4,
  // centred on 30 degrees.
  const int direction = sector * width - (width - 1) / 2 + nth;
  // Wraps around north to 1-36: -1 becomes 35 and 0 becomes 36. Adding 35 before the remainder
  // keeps the operand from going negative here.
  return (direction + windDirections - 1) % windDirections + 1;
}

}  // namespace

// The names repeat the bounds in speedClassLowest by hand, so the two must be changed together.
std::string_view speedClassName(int speedClass) {
  constexpr std::array<std::string_view, speedClassCount> names{"1-3",   "4-6",   "7-10",
                                                                "11-16", "17-21", "22+"};
  return names[static_cast<std::size_t>(speedClass)];
}

std::string_view leftOutText(WindLeftOut kind) {
  switch (kind) {
    case WindLeftOut::missing: return "direction or speed missing or not valid";
    case WindLeftOut::highDirection: return "direction above 36";
    case WindLeftOut::speedWithoutDirection: return "direction 00 with a speed above 0";
    case WindLeftOut::directionWithoutSpeed: return "speed 0 with a direction other than 00";
  }
  return "";
}

// The order of the tests matters, as each relies on what those before it have ruled out.
std::uint8_t windCodeOf(std::uint8_t flags, const WindValues& wind) {
  constexpr std::uint8_t bothValid = windDirectionValid | windSpeedValid;
  // Past this test both numbers are present, which the dereferences below need.
  if ((flags & bothValid) != bothValid || !wind.direction || !wind.speed) {
    // A direction that reads above 36 is given as the reason even when the speed is missing as
    // well.
    return leftOutCode(wind.direction && *wind.direction > windDirections
                           ? WindLeftOut::highDirection
                           : WindLeftOut::missing);
  }
  // Calms leave first: the next test looks at the direction alone and would count a 00 with speed
  // 0 as a speed without direction.
  if (isCalm(flags)) return calmCode;
  if (*wind.direction == 0) return leftOutCode(WindLeftOut::speedWithoutDirection);
  if (*wind.speed == 0) return leftOutCode(WindLeftOut::directionWithoutSpeed);
  // Direction 27 at 12 knots gives 1 + 26 * 6 + 3 = 160. The direction must be 1 to 36 here, or
  // the code would run into the calm's and the reasons'.
  return static_cast<std::uint8_t>(1 + (*wind.direction - 1) * speedClassCount +
                                   speedClassOf(*wind.speed));
}

// `sectors` must divide 36 evenly; with 10, say, the width would be cut to 3 and six directions
// would fall in no sector.
std::int64_t WindCounts::hoursIn(int sectors, int sector, int speedClass) const {
  std::int64_t hours = 0;
  for (int nth = 0; nth < windDirections / sectors; ++nth) {
    hours += byDirection[static_cast<std::size_t>(directionIn(sectors, sector, nth) - 1)]
                        [static_cast<std::size_t>(speedClass)];
  }
  return hours;
}

std::int64_t WindCounts::hoursIn(int sectors, int sector) const {
  std::int64_t hours = 0;
  for (int speedClass = 0; speedClass < speedClassCount; ++speedClass) {
    hours += hoursIn(sectors, sector, speedClass);
  }
  return hours;
}

// Hours left out are not part of this sum, so they do not lower the percentages.
std::int64_t WindCounts::counted() const {
  std::int64_t hours = calms;
  for (const auto& classes : byDirection) {
    for (const std::int64_t cell : classes) hours += cell;
  }
  return hours;
}

std::int64_t WindCounts::leftOutHours() const {
  std::int64_t hours = 0;
  for (const std::int64_t reason : leftOut) hours += reason;
  return hours;
}

// North is written 360, not 0, as the wind's direction 36 is.
int sectorCentre(int sectors, int sector) { return sector == 0 ? 360 : sector * 360 / sectors; }

void countWind(const std::uint8_t* codes, int periodStart, int periodEnd, WindRose& rose) {
  rose.period = {};
  rose.years.clear();
  // An empty period leaves no years and zero counts, while `firstYear` keeps its earlier value.
  if (periodEnd <= periodStart) return;
  const int firstDay = periodStart / 24;
  // `periodEnd` is exclusive: an end of 48 makes day 1 the last. Without the - 1 a period ending
  // at New Year's midnight would gain an empty year.
  const int lastDay = (periodEnd - 1) / 24;
  rose.firstYear = static_cast<int>(dateOfDay(firstDay).year());
  rose.years.resize(
      static_cast<std::size_t>(static_cast<int>(dateOfDay(lastDay).year()) - rose.firstYear + 1));
  for (int day = firstDay; day <= lastDay; ++day) {
    const auto year =
        static_cast<std::size_t>(static_cast<int>(dateOfDay(day).year()) - rose.firstYear);
    // The first and last days may be partial: from a start of 5, day 0 runs over hours 5 to 23,
    // and codes[0] belongs to hour 5.
    for (int hour = std::max(day * 24, periodStart); hour < std::min(day * 24 + 24, periodEnd);
         ++hour) {
      addCode(rose.years[year], codes[hour - periodStart]);
    }
  }
  // Summing the years, not the codes again, keeps the period equal to its years' total.
  for (const WindCounts& year : rose.years) addCounts(rose.period, year);
}

std::string windPercentText(std::int64_t hours, const WindCounts& counts) {
  return percentText(percentTenths(hours, counts.counted()));
}

void appendFrequencyCsv(const WindCounts& counts, int sectors, std::string& out) {
  appendParts(out, "sector,speed_class,hours,percent", reportLineEnd);
  for (int sector = 0; sector < sectors; ++sector) {
    for (int speedClass = 0; speedClass < speedClassCount; ++speedClass) {
      const std::int64_t hours = counts.hoursIn(sectors, sector, speedClass);
      appendParts(out, sectorCentre(sectors, sector), ",", speedClassName(speedClass), ",", hours,
                  ",", windPercentText(hours, counts), reportLineEnd);
    }
  }
  // The empty second column keeps the calms' hours and percentage under their headings.
  appendParts(out, "calm,,", counts.calms, ",", windPercentText(counts.calms, counts),
              reportLineEnd);
}

}  // namespace talven::check
