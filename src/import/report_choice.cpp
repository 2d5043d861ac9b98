// The kinds, the time and the preference.
#include "import/report_choice.h"

#include <array>
#include <tuple>

namespace talven::import {
namespace {

// The report type without the blanks that pad it.
std::string_view trimmed(std::string_view type) {
  // Only blanks at the end go. A type of nothing but blanks becomes empty, which kindOf counts as
  // special.
  const std::size_t end = type.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : type.substr(0, end + 1);
}

bool readNumber(std::string_view text, std::int32_t& value) {
  // One or two digits and no sign, so the value stays within 99 and "+-5" is refused as a zone.
  // After a failure value may hold part of a number.
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (const char character : text) {
    if (character < '0' || character > '9') return false;
    value = value * 10 + (character - '0');
  }
  return true;
}

std::int64_t floorDivided(std::int64_t value, std::int64_t divisor) {
  // Division in C++ cuts toward zero, which is one too high for a negative value with a remainder:
  // -90 / 60 gives -1, and the remainder -30 brings it down to -2. The divisor must be positive.
  const std::int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

}  // namespace

ReportKind kindOf(std::string_view reportType) {
  const std::string_view type = trimmed(reportType);
  constexpr std::array<std::string_view, 4> routine{"FM-15", "SAO", "AUTO", "SY-MT"};
  for (const std::string_view kind : routine) {
    if (type == kind) return ReportKind::routine;
  }
  if (type == "SOD" || type == "SOM") return ReportKind::summary;
  // SY-MT also starts with "SY-", so the routine types have to be tested before this prefix.
  if (type == "FM-12" || type.starts_with("SY-")) return ReportKind::synoptic;
  return ReportKind::special;
}

std::string_view kindName(ReportKind kind) {
  switch (kind) {
    case ReportKind::routine: return "routine";
    case ReportKind::synoptic: return "synoptic";
    case ReportKind::special: return "special and other";
    case ReportKind::summary: return "summary of the day or month";
  }
  return "";
}

bool parseTimeZone(std::string_view text, std::int32_t& minutes) {
  if (text.empty()) return false;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  const std::size_t colon = text.find(':');
  std::int32_t hours = 0;
  std::int32_t extra = 0;
  // Without a colon the substring runs to the end, so the whole text is the hours.
  if (!readNumber(text.substr(0, colon), hours)) return false;
  if (colon != std::string_view::npos) {
    const std::string_view tail = text.substr(colon + 1);
    if (tail.size() != 2 || !readNumber(tail, extra) || extra > 59) return false;
  }
  const std::int32_t total = hours * 60 + extra;
  // The limit is tested on the total, so "+14:30", 870 minutes, is refused although its hours
  // alone would pass. minutes is set only after every test.
  if (negative ? total > 12 * 60 : total > 14 * 60) return false;
  minutes = negative ? -total : total;
  return true;
}

std::string zoneText(std::int32_t minutes) {
  // The digits come from the magnitude, since a negative remainder would give characters below
  // '0'. -330 becomes "UTC-05:30".
  const std::int32_t magnitude = minutes < 0 ? -minutes : minutes;
  std::string text = minutes < 0 ? "UTC-" : "UTC+";
  const auto twoDigits = [&text](std::int32_t value) {
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
  };
  twoDigits(magnitude / 60);
  text += ':';
  twoDigits(magnitude % 60);
  return text;
}

LocalHour localHourOf(std::int64_t utcMinute, std::int32_t zoneMinutes) {
  const std::int64_t local = utcMinute + zoneMinutes;
  // Half an hour and more rounds up: 00:30 is hour 01.
  const std::int64_t hour = floorDivided(local + 30, 60);
  return {hour, static_cast<std::int32_t>(local - hour * 60)};
}

bool preferred(const Candidate& a, const Candidate& b) {
  const auto distance = [](std::int32_t minutes) { return minutes < 0 ? -minutes : minutes; };
  // The first difference decides, so a routine report 20 minutes off beats a special one on the
  // hour. Five minutes before and five after are equal, and the input and then the line settle it.
  return std::tuple(a.kind, distance(a.minutesFromHour), a.input, a.line) <
         std::tuple(b.kind, distance(b.minutesFromHour), b.input, b.line);
}

}  // namespace talven::import
