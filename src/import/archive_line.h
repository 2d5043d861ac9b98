// One archive line read as a report: its station pair, its UTC time and
// kind, the values talven-import converts with their quality codes, and
// the sky-cover groups of its additional section. A line that is too
// short, whose date or time is no real one, or with other characters where
// digits belong is no report, and the fault says which.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talven::import {

enum class LineFault : std::uint8_t {
  none,
  tooShort,   // shorter than the mandatory section
  notDigits,  // a character other than a digit (or the sign) where one belongs
  notATime,   // a date or a time that is no real one
};

inline constexpr int layerGroups = 6;  // GD1-GD6

// The fields of a report, each a view of the line's own characters.
struct ArchiveReport {
  std::string_view usaf;           // 6 characters
  std::string_view wban;           // 5 digits
  std::int32_t year = 0;           // of the UTC date
  std::int64_t utcMinute = 0;      // minutes since 1950-01-01 00:00 UTC; negative before
  std::string_view reportType;     // 5 characters, padded with blanks
  std::string_view latitude;       // sign and 5 digits
  std::string_view longitude;      // sign and 6 digits
  std::string_view elevation;      // sign and 4 digits
  std::string_view callLetters;    // 5 characters
  std::string_view windDirection;  // 3 digits
  char windDirectionQuality = ' ';
  char windType = ' ';
  std::string_view windSpeed;  // 4 digits
  char windSpeedQuality = ' ';
  std::string_view ceiling;  // 5 digits
  char ceilingQuality = ' ';
  std::string_view temperature;  // sign and 4 digits
  char temperatureQuality = ' ';
  std::string_view skyCondition;  // GF1 and its characters; empty when absent or ill-formed
  std::array<std::string_view, layerGroups> layers{};  // GD1-GD6 likewise, by number
};

// Reads the line's characters (without its line end).
LineFault readArchiveLine(std::string_view line, ArchiveReport& report);

// The minutes of a UTC date and time since 1950-01-01 00:00, or false for
// no real date (a year from 1 to 9999) and time (00:00 to 23:59).
bool utcMinuteOf(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                 std::int32_t minute, std::int64_t& utcMinute);

}  // namespace talven::import
