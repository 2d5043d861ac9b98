// Which report stands for an hour: each report's local standard time
// rounded to the nearest whole hour, and of the reports of one hour the
// first kind present (routine, then synoptic, then specials and the rest),
// the one nearest the hour within a kind, the earlier line on a tie. The
// summaries of the day and the month stand for no hour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talven::import {

// In the order of preference.
enum class ReportKind : std::uint8_t { routine, synoptic, special, summary };
inline constexpr int reportKinds = 4;
ReportKind kindOf(std::string_view reportType);
std::string_view kindName(ReportKind kind);

// A station's standard time as minutes from UTC: "-6", "+1", "+5:30", "0",
// from -12 to +14 hours; false for anything else.
bool parseTimeZone(std::string_view text, std::int32_t& minutes);

// Minutes from UTC as the summary shows them: "UTC-06:00", "UTC+05:30".
std::string zoneText(std::int32_t minutes);

// A report's hour on the line of local hours from 1950-01-01 00, and how
// far from that hour it stands, -30 to +29 minutes.
struct LocalHour {
  std::int64_t hour = 0;
  std::int32_t minutesFromHour = 0;
};
LocalHour localHourOf(std::int64_t utcMinute, std::int32_t zoneMinutes);

// What the choice between two reports of an hour compares.
struct Candidate {
  ReportKind kind = ReportKind::special;
  std::int32_t minutesFromHour = 0;
  std::uint32_t input = 0;  // the inputs in the order named
  std::int64_t line = 0;
};

// Whether `a` is the better report of the hour.
bool preferred(const Candidate& a, const Candidate& b);

}  // namespace talven::import
