// Writing the chart: plain SVG elements, neighbouring cells of one colour
// in a row drawn as one rectangle.
#include "check/svg_chart.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "check/report_text.h"

namespace talven::check {
namespace {

using std::chrono::year_month_day;

constexpr int chartWidth = chartGridLeft + 366 * chartCellWidth + 24;
constexpr int stripHeight = 10;
constexpr int stripGap = 3;
constexpr std::array<std::string_view, 5> stripNames{"wdir", "wspd", "temp", "ceil", "cloud"};
constexpr std::array<std::uint8_t, 5> stripFields{windDirectionValid, windSpeedValid,
                                                  temperatureValid, ceilingValid, cloudCoverValid};
constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <typename... Values>
void put(std::string& out, const char* format, Values... values) {
  char text[512];
  const int length = std::snprintf(text, sizeof text, format, values...);
  if (length > 0)
    out.append(text, static_cast<std::size_t>(std::min<int>(length, sizeof text - 1)));
}

// The length of the UTF-8 letter at `at`, or 0 where the bytes are not a
// character XML allows: a stray or cut sequence, an overlong form, a
// surrogate, a code point past U+10FFFF, U+FFFE or U+FFFF.
std::size_t xmlLetterLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return 1;
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (byte >= 0xC2 && byte < 0xE0) {
    length = 2;
  } else if (byte >= 0xE0 && byte < 0xF0) {
    length = 3;
    if (byte == 0xE0) secondLow = 0xA0;
    if (byte == 0xED) secondHigh = 0x9F;
  } else if (byte >= 0xF0 && byte < 0xF5) {
    length = 4;
    if (byte == 0xF0) secondLow = 0x90;
    if (byte == 0xF4) secondHigh = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t next = 1; next < length; ++next) {
    const auto continuation = static_cast<unsigned char>(text[at + next]);
    const unsigned char low = next == 1 ? secondLow : 0x80;
    const unsigned char high = next == 1 ? secondHigh : 0xBF;
    if (continuation < low || continuation > high) return 0;
  }
  if (byte == 0xEF && static_cast<unsigned char>(text[at + 1]) == 0xBF &&
      static_cast<unsigned char>(text[at + 2]) >= 0xBE) {
    return 0;
  }
  return length;
}

// Text for an XML element: the five special characters escaped, control
// bytes and bytes that are not a character XML allows shown as "?".
std::string xmlText(std::string_view text) {
  std::string escaped;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = xmlLetterLength(text, at);
    if (length == 0 || byte < 32) {
      escaped += '?';
      ++at;
      continue;
    }
    switch (byte) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped.append(text.substr(at, length));
    }
    at += length;
  }
  return escaped;
}

int hoursSinceStart(const year_month_day& date) {
  return static_cast<int>((std::chrono::sys_days{date} - firstCalendarDay).count()) * 24;
}

HourState stateOf(const FileCheck& check, int hour) {
  if (hour < check.periodStart || hour >= check.periodEnd) return HourState::outsidePeriod;
  const std::uint8_t flags = hourFlags(check, hour);
  if ((flags & hourHasRecord) == 0) return HourState::noRecord;
  return (flags & everyFieldValid) == everyFieldValid ? HourState::complete
                                                      : HourState::fieldMissing;
}

void appendRect(std::string& out, int x, int y, int width, int height, std::string_view colour) {
  put(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%.*s\"/>\n", x, y, width,
      height, static_cast<int>(colour.size()), colour.data());
}

struct YearBlock {
  int yearNumber = 0;
  int firstHour = 0;  // true hour of January 1, 00
  int days = 0;
  int top = 0;  // y of the block
};

void appendGrid(const FileCheck& check, const YearBlock& block, std::string& out) {
  const int gridTop = block.top + chartGridTopInBlock;
  for (int row = 0; row < 24; ++row) {
    const int y = gridTop + row * chartCellHeight;
    int runStart = 0;
    HourState runState = stateOf(check, block.firstHour + row);
    for (int day = 1; day <= block.days; ++day) {
      const HourState state =
          day < block.days ? stateOf(check, block.firstHour + day * 24 + row) : runState;
      if (day < block.days && state == runState) continue;
      appendRect(out, chartGridLeft + runStart * chartCellWidth, y,
                 (day - runStart) * chartCellWidth, chartCellHeight, hourStateColour(runState));
      runStart = day;
      runState = state;
    }
    if (row % 6 == 0) {
      const int label = check.convention == HourConvention::oneTo24 ? row + 1 : row;
      put(out, "<text x=\"%d\" y=\"%d\" class=\"small\" text-anchor=\"end\">%02d</text>\n",
          chartGridLeft - 4, y + chartCellHeight, label);
    }
  }
}

void appendMonthLabels(const YearBlock& block, std::string& out) {
  const std::chrono::year year{block.yearNumber};
  for (unsigned month = 1; month <= 12; ++month) {
    const int day =
        (hoursSinceStart(year_month_day{year, std::chrono::month{month}, std::chrono::day{1}}) -
         block.firstHour) /
        24;
    put(out, "<text x=\"%d\" y=\"%d\" class=\"small\">%.*s</text>\n",
        chartGridLeft + day * chartCellWidth, block.top + chartGridTopInBlock - 4, 3,
        monthNames[month - 1].data());
  }
}

void appendStrips(const FileCheck& check, const YearBlock& block, std::string& out) {
  const int stripsTop = block.top + chartGridTopInBlock + 24 * chartCellHeight + 8;
  for (std::size_t strip = 0; strip < stripFields.size(); ++strip) {
    const int y = stripsTop + static_cast<int>(strip) * (stripHeight + stripGap);
    put(out, "<text x=\"%d\" y=\"%d\" class=\"small\" text-anchor=\"end\">%.*s</text>\n",
        chartGridLeft - 4, y + stripHeight - 1, static_cast<int>(stripNames[strip].size()),
        stripNames[strip].data());
    for (int day = 0; day < block.days; ++day) {
      const int dayStart = block.firstHour + day * 24;
      std::string_view colour = hourStateColour(HourState::outsidePeriod);
      if (dayStart >= check.periodStart && dayStart < check.periodEnd) {
        int missing = 0;
        for (int hour = dayStart; hour < dayStart + 24; ++hour) {
          missing += (hourFlags(check, hour) & (hourHasRecord | stripFields[strip])) !=
                     (hourHasRecord | stripFields[strip]);
        }
        colour = missingHoursColour(missing);
      }
      appendRect(out, chartGridLeft + day * chartCellWidth, y, chartCellWidth, stripHeight, colour);
    }
  }
}

// Each quarter's joint percentage under its columns.
void appendQuarters(const FileCheck& check, const Threshold& threshold, const YearBlock& block,
                    std::string& out) {
  const int y = block.top + chartGridTopInBlock + 24 * chartCellHeight + 8 +
                5 * (stripHeight + stripGap) + 16;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const std::chrono::year year{block.yearNumber};
    const int start = hoursSinceStart(year_month_day{
        year, std::chrono::month{static_cast<unsigned>(quarter * 3 + 1)}, std::chrono::day{1}});
    const int end = nextPeriodUnitStart(start, false);
    const int x = chartGridLeft + (start - block.firstHour) / 24 * chartCellWidth;
    if (start < check.periodStart || start >= check.periodEnd) {
      put(out, "<text x=\"%d\" y=\"%d\">Q%d outside the period</text>\n", x, y, quarter + 1);
      continue;
    }
    const PeriodCounts counts =
        countPeriods(check.hours + indexOfTrueHour(start, check.convention), start, end, false)
            .front();
    const bool meets = periodMeets(counts, threshold);
    put(out, "<text x=\"%d\" y=\"%d\">Q%d joint %s %% %s %.*s</text>\n", x, y, quarter + 1,
        percentText(percentTenths(counts.joint, counts.hours)).c_str(), meets ? "meets" : "below",
        static_cast<int>(threshold.text.size()), threshold.text.data());
  }
}

void appendLegend(int top, std::string& out) {
  int x = chartGridLeft;
  const std::array<std::pair<HourState, std::string_view>, 4> states{{
      {HourState::complete, "complete"},
      {HourState::fieldMissing, "some field missing"},
      {HourState::noRecord, "no record"},
      {HourState::outsidePeriod, "outside the period"},
  }};
  for (const auto& [state, name] : states) {
    appendRect(out, x, top, 12, 12, hourStateColour(state));
    put(out, "<text x=\"%d\" y=\"%d\">%.*s</text>\n", x + 16, top + 11,
        static_cast<int>(name.size()), name.data());
    x += 40 + static_cast<int>(name.size()) * 7;
  }
  put(out, "<text x=\"%d\" y=\"%d\">strips, hours of the day missing the field:</text>\n", x,
      top + 11);
  x += 300;
  const std::array<std::pair<int, std::string_view>, 5> scale{
      {{0, "0"}, {1, "1-2"}, {3, "3-6"}, {7, "7-12"}, {13, "13-24"}}};
  for (const auto& [missing, name] : scale) {
    appendRect(out, x, top, 12, 12, missingHoursColour(missing));
    put(out, "<text x=\"%d\" y=\"%d\">%.*s</text>\n", x + 16, top + 11,
        static_cast<int>(name.size()), name.data());
    x += 28 + static_cast<int>(name.size()) * 7;
  }
}

}  // namespace

std::string_view hourStateColour(HourState state) {
  switch (state) {
    case HourState::complete: return "#1a9850";
    case HourState::fieldMissing: return "#fdae61";
    case HourState::noRecord: return "#d73027";
    case HourState::outsidePeriod: return "#d9d9d9";
  }
  return "#d9d9d9";
}

std::string_view missingHoursColour(int missing) {
  if (missing == 0) return "#1a9850";
  if (missing <= 2) return "#a6d96a";
  if (missing <= 6) return "#fee08b";
  if (missing <= 12) return "#fdae61";
  return "#d73027";
}

void appendChart(const FileCheck& check, const Threshold& threshold, std::string& out) {
  int firstYear = 0;
  int lastYear = -1;
  if (check.recordsCounted > 0) {
    firstYear = static_cast<int>(dateOfDay(check.periodStart / 24).year());
    lastYear = static_cast<int>(dateOfDay((check.periodEnd - 1) / 24).year());
  }
  const int years = lastYear - firstYear + 1;
  const int height = chartTop + years * chartBlockHeight + 40;
  put(out,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<style>.small { font-size: 9px; }</style>\n"
      "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n",
      chartWidth, height, chartWidth, height, chartWidth, height);
  out += "<text x=\"8\" y=\"20\" font-size=\"15\">";
  if (check.recordsCounted > 0) {
    char station[16];
    std::snprintf(station, sizeof station, "%05d", static_cast<int>(check.station));
    out += "Station ";
    out += check.station >= 0 && check.station <= 99999 ? station : std::to_string(check.station);
    out += ", ";
  }
  out += xmlText(check.name);
  out += "</text>\n";
  appendLegend(30, out);
  for (int index = 0; index < years; ++index) {
    YearBlock block;
    block.yearNumber = firstYear + index;
    const std::chrono::year year{block.yearNumber};
    block.firstHour =
        hoursSinceStart(year_month_day{year, std::chrono::January, std::chrono::day{1}});
    block.days = year.is_leap() ? 366 : 365;
    block.top = chartTop + index * chartBlockHeight;
    put(out, "<text x=\"8\" y=\"%d\" font-size=\"14\">%d</text>\n", block.top + 20,
        block.yearNumber);
    appendMonthLabels(block, out);
    appendGrid(check, block, out);
    appendStrips(check, block, out);
    appendQuarters(check, threshold, block, out);
  }
  out += "</svg>\n";
}

}  // namespace talven::check
