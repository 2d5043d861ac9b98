// Observation files made for the tests: one 28-column line an hour, the
// hours walked with std::chrono, text columns 14-28 given or the default
// of a complete observation.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace talven::testing {

// Ceiling 100, direction 27, speed 12, temperature 45, covers 8 and 4.
inline constexpr std::string_view completeFields = "10027 12 45 8 4";

inline std::string observationLine(int station, int year, int month, int day, int hour,
                                   std::string_view fields = completeFields) {
  char line[64];
  std::snprintf(line, sizeof line, "%05d%02d%02d%02d%02d%.*s", station, year % 100, month, day,
                hour, static_cast<int>(fields.size()), fields.data());
  return line;
}

// Every hour from `first` up to, not including, `end`, each line ending
// in CR LF; `fields(hourNumber)` gives each hour's text columns.
template <typename Fields>
std::string hourlyLines(int station, std::chrono::sys_days first, std::chrono::sys_days end,
                        Fields fields) {
  std::string lines;
  int number = 0;
  for (std::chrono::sys_days day = first; day < end; day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    for (int hour = 0; hour < 24; ++hour, ++number) {
      lines += observationLine(station, static_cast<int>(date.year()),
                               static_cast<int>(static_cast<unsigned>(date.month())),
                               static_cast<int>(static_cast<unsigned>(date.day())), hour,
                               fields(number));
      lines += "\r\n";
    }
  }
  return lines;
}

inline std::string hourlyLines(int station, std::chrono::sys_days first,
                               std::chrono::sys_days end) {
  return hourlyLines(station, first, end, [](int) { return completeFields; });
}

constexpr std::chrono::sys_days dayOf(int year, unsigned month, unsigned day) {
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                     std::chrono::day{day}};
}

}  // namespace talven::testing
