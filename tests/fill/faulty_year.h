// Generated station-years with every kind of fault talven-fill mends:
// absent hours alone and in stretches, repeats, records out of order,
// hour 24, impossible dates, blank lines, other stations' records, values
// missing or in forms a card cannot carry, and lines as other tools leave
// them. The same bytes on every machine for a seed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "check/observations.h"

namespace talven::testing {

// The same numbers on every machine.
struct Numbers {
  std::uint64_t state;
  int below(int bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
  }
  bool chance(int perThousand) { return below(1000) < perThousand; }
};

inline std::string pad(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                     ' ') +
         text;
}

// The text columns of an hour, now and then a value missing, or written in
// a form whose card field would not read back, or one no card carries.
inline std::string fieldsOf(Numbers& numbers, int missingPerThousand) {
  const int speed = numbers.below(25);
  std::string ceiling = numbers.chance(200) ? "---" : pad(numbers.below(300), 3);
  if (ceiling[0] == ' ') ceiling = "0" + ceiling.substr(1);
  if (ceiling[1] == ' ') ceiling[1] = '0';
  std::string direction = speed == 0 ? "00" : pad(1 + numbers.below(36), 2);
  if (direction[0] == ' ') direction[0] = '0';
  std::string fields = ceiling + direction + pad(speed, 3) + pad(numbers.below(110) - 10, 3) +
                       pad(numbers.below(11), 2) + pad(numbers.below(11), 2);
  const int widths[] = {3, 2, 3, 3, 2, 2};
  int start = 0;
  for (const int width : widths) {
    if (numbers.chance(missingPerThousand)) {
      fields.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(width),
                     static_cast<std::size_t>(width), ' ');
    }
    start += width;
  }
  switch (numbers.below(200)) {
    case 0: fields.replace(5, 3, "5  "); break;  // left-aligned: a blank card code
    case 1: fields.replace(11, 2, "8 "); break;  // a cover the card writes blank
    case 2: fields.replace(0, 3, " 50"); break;  // a ceiling not of three digits
    case 3: fields.replace(5, 3, "250"); break;  // no card carries it
    case 4: fields.replace(3, 2, "40"); break;   // a direction past 36
    case 5: fields.replace(8, 3, "1A2"); break;  // the expansion stops on it
    case 6: fields.replace(13, 2, "- "); break;  // no digit at all
    case 7: fields.replace(8, 3, "-5 "); break;  // a sign the card does not place
    default: break;
  }
  return fields;
}

struct GeneratedFile {
  std::string text;
  int firstYear = 0;
};

// Two calendar quarters of station 14735: the first near complete, the
// second below 90 % for want of hours; absent hours alone and in stretches,
// repeated hours (some more complete than the first record), records out
// of order, hour 24 in place of hour 0, impossible dates, blank lines and
// records of other stations. `oneTo24` writes the hours 1-24.
inline GeneratedFile generate(std::uint64_t seed, bool oneTo24) {
  Numbers numbers{seed};
  std::vector<std::string> lines;
  const std::chrono::sys_days first = dayOf(1990, 1, 1);
  const std::chrono::sys_days end = dayOf(1990, 7, 1);
  const std::chrono::sys_days secondQuarter = dayOf(1990, 4, 1);
  int stretch = 0;
  for (std::chrono::sys_days day = first; day < end; day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    const int year = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
    for (int hour = 0; hour < 24; ++hour) {
      const bool edge =
          (day == first && hour == 0) || (day == end - std::chrono::days{1} && hour == 23);
      if (!edge) {
        if (stretch > 0) {
          --stretch;
          continue;
        }
        if (numbers.chance(day < secondQuarter ? 15 : 150)) continue;  // an absent hour
        if (numbers.chance(2)) {
          stretch = 1 + numbers.below(4);
          continue;
        }
      }
      const std::string fields = fieldsOf(numbers, 8);
      std::string line;
      if (oneTo24) {
        line = observationLine(14735, year, month, dayOfMonth, hour + 1, fields);
      } else if (hour == 0 && !edge && numbers.chance(30)) {
        const std::chrono::year_month_day before{day - std::chrono::days{1}};
        line = observationLine(14735, static_cast<int>(before.year()),
                               static_cast<int>(static_cast<unsigned>(before.month())),
                               static_cast<int>(static_cast<unsigned>(before.day())), 24, fields);
      } else {
        line = observationLine(14735, year, month, dayOfMonth, hour, fields);
      }
      lines.push_back(line);
      if (numbers.chance(5)) {  // a repeat, as complete or more
        lines.push_back(line.substr(0, 13) + fieldsOf(numbers, numbers.chance(500) ? 0 : 8));
      }
      if (numbers.chance(2)) lines.push_back(observationLine(23174, year, month, 1, 0));
      if (numbers.chance(1)) lines.push_back("");
      if (numbers.chance(1)) lines.push_back(observationLine(14735, year, 2, 30, 5));
      if (numbers.chance(1)) lines.push_back(observationLine(14735, year, 13, 1, 5));
    }
  }
  // Records out of order: now and then two lines change places.
  for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
    if (numbers.chance(3)) std::swap(lines[index], lines[index + 1]);
  }
  // Lines as other tools leave them: LF alone, columns past 28, a short
  // line, a Ctrl-Z at the end.
  GeneratedFile file;
  file.firstYear = 1990;
  for (std::string& line : lines) {
    if (numbers.chance(5) && line.size() == 28) line += "  extra";
    if (numbers.chance(5) && line.size() == 28) line.resize(26);
    file.text += line + (numbers.chance(10) ? "\n" : "\r\n");
  }
  file.text += '\x1a';
  return file;
}

}  // namespace talven::testing
