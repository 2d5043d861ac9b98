// Writing the chart: plain SVG elements, neighbouring cells of one colour
// in a row drawn as one rectangle.
#include "check/svg_chart.h"

#include <array>
#include <chrono>

#include "check/report_text.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

using std::chrono::year_month_day;

// The y constants below build on one another as offsets from a block's top: grid at 34, marks at
// 34 + 144 + 2 = 180, strips at 190, quarter texts at 190 + 65 + 14 = 269. A failing quarter adds
// a second line at 283, so whatever grows here must still fit chartBlockHeight, 300. The width
// always leaves room for 366 days: 48 + 1098 + 24 = 1170.
constexpr int chartWidth = chartGridLeft + 366 * chartCellWidth + 24;
constexpr int gridHeight = 24 * chartCellHeight;
constexpr int marksTopInBlock = chartGridTopInBlock + gridHeight + 2;
constexpr int marksHeight = 6;
constexpr int stripsTopInBlock = marksTopInBlock + marksHeight + 4;
constexpr int stripHeight = 10;
constexpr int stripGap = 3;
constexpr int quartersTopInBlock = stripsTopInBlock + 5 * (stripHeight + stripGap) + 14;
constexpr std::string_view failingColour = "#d73027";
constexpr std::string_view boundaryColour = "#000000";
// Paired by index with stripFields: entry n names the strip drawn from flag n. Another strip also
// needs the literal 5 changed in quartersTopInBlock and in appendQuarterBoundaries.
constexpr std::array<std::string_view, 5> stripNames{"wdir", "wspd", "temp", "ceil", "cloud"};
constexpr std::array<std::uint8_t, 5> stripFields{windDirectionValid, windSpeedValid,
                                                  temperatureValid, ceilingValid, cloudCoverValid};
constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The length of the UTF-8 letter at `at`, or 0 where the bytes are not a
// character XML allows: a stray or cut sequence, an overlong form, a
// surrogate, a code point past U+10FFFF, U+FFFE or U+FFFF.
std::size_t xmlLetterLength(std::string_view text, std::size_t at) {
  // The lead byte fixes the length and, for four leads, narrows the second byte: E0 and F0 raise
  // its lower bound to shut out overlong forms, ED lowers its upper bound to shut out surrogates,
  // F4 to stop at U+10FFFF. Each byte below 0x80 counts as a letter of length 1, control bytes
  // included, so the caller must sort those out itself.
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
  // Checked before any continuation byte is read, so a sequence cut off by the end of the text is
  // never read past it.
  if (at + length > text.size()) return 0;
  for (std::size_t next = 1; next < length; ++next) {
    const auto continuation = static_cast<unsigned char>(text[at + next]);
    const unsigned char low = next == 1 ? secondLow : 0x80;
    const unsigned char high = next == 1 ? secondHigh : 0xBF;
    if (continuation < low || continuation > high) return 0;
  }
  // U+FFFE and U+FFFF are EF BF BE and EF BF BF: well-formed UTF-8, so the range checks above let
  // them through.
  if (byte == 0xEF && static_cast<unsigned char>(text[at + 1]) == 0xBF &&
      static_cast<unsigned char>(text[at + 2]) >= 0xBE) {
    return 0;
  }
  return length;
}

// The true hour number of the date's hour 00, counted from firstCalendarDay, which is hour 0; the
// day after it gives 24. Dividing such a number by 24 gives back the day number that dateOfDay and
// dayMarks are used with.
int hoursSinceStart(const year_month_day& date) {
  return static_cast<int>((std::chrono::sys_days{date} - firstCalendarDay).count()) * 24;
}

// The period is tested first, its end exclusive, so flags are looked up only for hours inside it.
// A record counts as complete only with all the bits of everyFieldValid set; one missing bit makes
// it fieldMissing.
HourState stateOf(const FileCheck& check, int hour) {
  if (hour < check.periodStart || hour >= check.periodEnd) return HourState::outsidePeriod;
  const std::uint8_t flags = hourFlags(check, hour);
  if ((flags & hourHasRecord) == 0) return HourState::noRecord;
  return (flags & everyFieldValid) == everyFieldValid ? HourState::complete
                                                      : HourState::fieldMissing;
}

// The colour goes into the attribute as it stands, without escaping. SVG paints in document order,
// so a later rectangle covers an earlier one.
void appendRect(std::string& out, int x, int y, int width, int height, std::string_view colour) {
  appendParts(out, "<rect x=\"", x, "\" y=\"", y, "\" width=\"", width, "\" height=\"", height,
              "\" fill=\"", colour, "\"/>\n");
}

// A text element at x, y with the attributes after them (each with its
// blank before it), holding `text`, which must need no escaping.
void appendText(std::string& out, int x, int y, std::string_view attributes,
                std::string_view text) {
  appendParts(out, "<text x=\"", x, "\" y=\"", y, "\"", attributes, ">", text, "</text>\n");
}

// Both rely on the .small rule that appendChartBody writes at the top of the picture; without it
// these labels would fall back to the root element's 12 px. The second anchors the text's end at
// x, which sets row labels flush against the grid's left edge.
constexpr std::string_view smallText = " class=\"small\"";
constexpr std::string_view smallTextAtTheEnd = " class=\"small\" text-anchor=\"end\"";

// One year's place in the picture and in time, filled once per year by appendChartBody and handed
// to each drawing function. An hour's column follows from its distance to firstHour, its height on
// the page from top.
struct YearBlock {
  int yearNumber = 0;
  int firstHour = 0;  // true hour of January 1, 00
  int days = 0;
  int top = 0;  // y of the block
};

// Each row is one hour of the day across the whole year, so neighbouring cells lie 24 hours apart.
// A rectangle is written only when the state changes: a row of 365 complete days becomes a single
// one, 1095 wide, instead of 365.
void appendGrid(const FileCheck& check, const YearBlock& block, std::string& out) {
  const int gridTop = block.top + chartGridTopInBlock;
  for (int row = 0; row < 24; ++row) {
    const int y = gridTop + row * chartCellHeight;
    int runStart = 0;
    HourState runState = stateOf(check, block.firstHour + row);
    // Runs one step past the last day to write the run still open there. At that step no state is
    // looked up, since the hour would belong to the next year, and the first half of the test
    // below keeps the step from being skipped.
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
      // The row stays the true hour; only the label follows the file's convention, giving 1, 7,
      // 13, 19 under oneTo24 and 0, 6, 12, 18 otherwise.
      const int label = check.convention == HourConvention::oneTo24 ? row + 1 : row;
      appendText(out, chartGridLeft - 4, y + chartCellHeight, smallTextAtTheEnd,
                 decimalText(label, 2).view());
    }
  }
}

void appendMonthLabels(const YearBlock& block, std::string& out) {
  const std::chrono::year year{block.yearNumber};
  for (unsigned month = 1; month <= 12; ++month) {
    // The 0-based day of the year on which the month begins, leap day included: March 1 is day 60
    // in a leap year, so its label stands at 48 + 60 * 3 = 228, and one column further left in
    // other years.
    const int day =
        (hoursSinceStart(year_month_day{year, std::chrono::month{month}, std::chrono::day{1}}) -
         block.firstHour) /
        24;
    appendText(out, chartGridLeft + day * chartCellWidth, block.top + chartGridTopInBlock - 4,
               smallText, monthNames[month - 1]);
  }
}

// Each day gets its own rectangle; unlike the grid, equal neighbours are not joined.
void appendStrips(const FileCheck& check, const YearBlock& block, std::string& out) {
  const int stripsTop = block.top + stripsTopInBlock;
  for (std::size_t strip = 0; strip < stripFields.size(); ++strip) {
    const int y = stripsTop + static_cast<int>(strip) * (stripHeight + stripGap);
    appendText(out, chartGridLeft - 4, y + stripHeight - 1, smallTextAtTheEnd, stripNames[strip]);
    for (int day = 0; day < block.days; ++day) {
      const int dayStart = block.firstHour + day * 24;
      std::string_view colour = hourStateColour(HourState::outsidePeriod);
      // The day is judged by its first hour alone, and the 24 hours are then counted without a
      // further test, which relies on the period covering whole days.
      if (dayStart >= check.periodStart && dayStart < check.periodEnd) {
        int missing = 0;
        for (int hour = dayStart; hour < dayStart + 24; ++hour) {
          // Both bits must be set for the hour to count as present, so an hour without a record
          // counts as missing in all five strips. The comparison adds 1 or 0; a day with no
          // records reaches 24.
          missing += (hourFlags(check, hour) & (hourHasRecord | stripFields[strip])) !=
                     (hourHasRecord | stripFields[strip]);
        }
        colour = missingHoursColour(missing);
      }
      appendRect(out, chartGridLeft + day * chartCellWidth, y, chartCellWidth, stripHeight, colour);
    }
  }
}

// `quarter` runs from 0 to 3, giving months 1, 4, 7 and 10.
int quarterStart(const YearBlock& block, int quarter) {
  return hoursSinceStart(year_month_day{std::chrono::year{block.yearNumber},
                                        std::chrono::month{static_cast<unsigned>(quarter * 3 + 1)},
                                        std::chrono::day{1}});
}

// The division drops the hour within the day, so any hour of a day gives that day's left edge. In
// a 365-day year the second quarter starts on day 90, at 48 + 270 = 318.
int dayColumnX(const YearBlock& block, int hour) {
  return chartGridLeft + (hour - block.firstHour) / 24 * chartCellWidth;
}

// A line at the start of each quarter after the first, through the grid,
// the marks and the strips.
void appendQuarterBoundaries(const YearBlock& block, std::string& out) {
  // Must be drawn after the grid, marks and strips, which would otherwise paint over the lines.
  // Each runs from 34 to 252 within the block, the gap after the last strip left out, and takes
  // the last pixel of the column before the quarter.
  const int top = block.top + chartGridTopInBlock;
  const int bottom = block.top + stripsTopInBlock + 5 * (stripHeight + stripGap) - stripGap;
  for (int quarter = 1; quarter < 4; ++quarter) {
    appendRect(out, dayColumnX(block, quarterStart(block, quarter)) - 1, top, 1, bottom - top,
               boundaryColour);
  }
}

// The days with a repeated hour, a record out of order or another
// station's record, in a row under the grid.
void appendDayMarks(const FileCheck& check, const YearBlock& block, std::string& out) {
  const int y = block.top + marksTopInBlock;
  appendText(out, chartGridLeft - 4, y + marksHeight + 2, smallTextAtTheEnd, "seq");
  // Without marks the row keeps its label and stays empty.
  if (check.dayMarks == nullptr) return;
  // dayMarks is indexed by days since firstCalendarDay, not by day of the year. The loop reads it
  // for the whole year, days outside the period included, so it must span each year shown.
  const int firstDay = block.firstHour / 24;
  for (int day = 0; day < block.days; ++day) {
    const std::uint8_t marks = check.dayMarks[firstDay + day];
    if (marks == 0) continue;
    appendRect(out, chartGridLeft + day * chartCellWidth, y, chartCellWidth, marksHeight,
               dayMarkColour(marks));
  }
}

// Each quarter's joint percentage and verdict under its columns; a failing
// quarter in the failing colour, with the figures below the threshold.
void appendQuarters(const FileCheck& check, const Threshold& threshold, const YearBlock& block,
                    std::string& out) {
  // Counts are made afresh here for each quarter from the hour records, not taken from
  // check.periods, and always by quarter.
  const int y = block.top + quartersTopInBlock;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const int start = quarterStart(block, quarter);
    const int end = nextPeriodUnitStart(start, false);
    const int x = dayColumnX(block, start);
    std::string label;
    appendParts(label, "Q", quarter + 1);
    if (start < check.periodStart || start >= check.periodEnd) {
      appendText(out, x, y, "", label + " outside the period");
      continue;
    }
    // The pointer is moved to the quarter's first hour, and start and end enclose exactly one
    // quarter, so the first entry of the result is the one wanted.
    const PeriodCounts counts =
        countPeriods(check.hours + indexOfTrueHour(start, check.convention), start, end, false)
            .front();
    const bool meets = periodMeets(counts, threshold);
    const std::string joint = percentText(percentTenths(counts.joint, counts.hours));
    appendParts(label, " joint ", joint, " % ", meets ? "meets " : "below ", threshold.text);
    if (meets) {
      appendText(out, x, y, "", label);
      continue;
    }
    // Begins with a blank because appendText puts the attributes directly after the closing quote
    // of y.
    std::string failing = " fill=\"";
    appendParts(failing, failingColour, "\"");
    appendText(out, x, y, failing, label);
    appendText(out, x, y + 14, failing, "below: " + failingFigureNames(counts, threshold));
  }
}

// Returns the x where the next entry would begin, so that more can follow on the same line. The
// advance is an estimate, since no text is measured: 12 for the box, 4 to the text, 16 between
// entries and 7 per character. "complete" takes 32 + 56 = 88.
template <typename Key, std::size_t count>
int appendLegendEntries(const std::array<std::pair<Key, std::string_view>, count>& entries,
                        std::string_view (*colour)(Key), int x, int top, std::string& out) {
  for (const auto& [key, name] : entries) {
    appendRect(out, x, top, 12, 12, colour(key));
    appendText(out, x + 16, top + 11, "", name);
    x += 32 + static_cast<int>(name.size()) * 7;
  }
  return x;
}

// Two lines: the hours' states and the days' marks, then the strips' scale.
void appendLegend(int top, std::string& out) {
  const std::array<std::pair<HourState, std::string_view>, 4> states{{
      {HourState::complete, "complete"},
      {HourState::fieldMissing, "some field missing"},
      {HourState::noRecord, "no record"},
      {HourState::outsidePeriod, "outside the period"},
  }};
  // The four states end at x = 547; the marks begin 110 further on, leaving room for the words
  // between. Longer names push the marks right, towards the chart's edge at 1170.
  int x = appendLegendEntries(states, hourStateColour, chartGridLeft, top, out);
  appendText(out, x, top + 11, "", "seq, days with:");
  const std::array<std::pair<std::uint8_t, std::string_view>, 3> marks{{
      {repeatMark, "a repeated hour"},
      {outOfOrderMark, "a record out of order"},
      {otherStationMark, "another station's record"},
  }};
  appendLegendEntries(marks, dayMarkColour, x + 110, top, out);
  const int second = top + 18;
  appendText(out, chartGridLeft, second + 11, "", "strips, hours of the day missing the field:");
  // Each key is the lowest count of its class, passed to missingHoursColour for the colour. The
  // ranges in the names repeat that function's limits, so the two must change together.
  const std::array<std::pair<int, std::string_view>, 5> scale{
      {{0, "none"}, {1, "1-2"}, {3, "3-6"}, {7, "7-12"}, {13, "13-24"}}};
  appendLegendEntries(scale, missingHoursColour, chartGridLeft + 290, second, out);
}

// Everything inside the <svg> element.
void appendChartBody(const FileCheck& check, const Threshold& threshold, int years, int firstYear,
                     std::string& out) {
  out += "<style>.small { font-size: 11px; }</style>\n";
  // The white background comes first so that all else is painted over it; its height must match
  // the one appendChartElement gives the picture.
  appendRect(out, 0, 0, chartWidth, chartTop + years * chartBlockHeight + 40, "#ffffff");
  out += "<text x=\"8\" y=\"20\" font-size=\"15\">";
  if (check.stationKnown) {
    out += "Station ";
    out += stationText(check.station);
    out += ", ";
  }
  // The name and the verdict pass through markupText, since a file name may hold "&", "<" or bytes
  // that are not UTF-8, which would make the XML unreadable.
  out += markupText(check.name);
  out += "</text>\n";
  // The verdict is black only if all three hold. A file with no hour to judge fails the last one
  // and gets the failing colour.
  const bool fit = expandsCleanly(check) && inSequence(check) && everyPeriodMeets(check, threshold);
  appendParts(out, "<text x=\"8\" y=\"42\" font-size=\"13\" fill=\"",
              fit ? "#000000" : failingColour, "\">verdict: ");
  out += markupText(verdictText(check, threshold));
  out += "</text>\n";
  appendLegend(54, out);
  for (int index = 0; index < years; ++index) {
    YearBlock block;
    block.yearNumber = firstYear + index;
    const std::chrono::year year{block.yearNumber};
    block.firstHour =
        hoursSinceStart(year_month_day{year, std::chrono::January, std::chrono::day{1}});
    block.days = year.is_leap() ? 366 : 365;
    block.top = chartTop + index * chartBlockHeight;
    appendText(out, 8, block.top + 20, " font-size=\"14\"", decimalText(block.yearNumber).view());
    appendMonthLabels(block, out);
    appendGrid(check, block, out);
    appendDayMarks(check, block, out);
    appendStrips(check, block, out);
    appendQuarterBoundaries(block, out);
    appendQuarters(check, threshold, block, out);
  }
}

// The years the chart shows: those of the period (none without one).
void chartYears(const FileCheck& check, int& firstYear, int& years) {
  firstYear = 0;
  years = 0;
  // With no years the picture still has its title, verdict and legend, at a height of 92 + 40 =
  // 132.
  if (check.periods.empty()) return;
  firstYear = static_cast<int>(dateOfDay(check.periodStart / 24).year());
  // periodEnd is exclusive, so the last hour is one before it. A period of all 1989 ends at hour
  // 00 of January 1, 1990; without the - 1 it would show an empty second year.
  years = static_cast<int>(dateOfDay((check.periodEnd - 1) / 24).year()) - firstYear + 1;
}

}  // namespace

std::string_view hourStateColour(HourState state) {
  switch (state) {
    case HourState::complete: return "#1a9850";
    case HourState::fieldMissing: return "#fdae61";
    case HourState::noRecord: return "#d73027";
    case HourState::outsidePeriod: return "#d9d9d9";
  }
  // Reached only by a value that is none of the enumerators. With no default in the switch, a
  // compiler can warn when a new state has no colour.
  return "#d9d9d9";
}

// The limits are inclusive: 2 missing hours still take the second colour, 3 the next. The legend's
// scale names the same classes.
std::string_view missingHoursColour(int missing) {
  if (missing == 0) return "#1a9850";
  if (missing <= 2) return "#fee08b";
  if (missing <= 6) return "#fdae61";
  if (missing <= 12) return "#f46d43";
  return "#a50026";
}

std::string markupText(std::string_view text) {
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
      // Bytes of 0x80 and above land here, so a longer letter is copied whole.
      default: escaped.append(text.substr(at, length));
    }
    at += length;
  }
  return escaped;
}

// A day can carry several marks but shows one colour: another station's record wins over a record
// out of order, and that over a repeat. The last colour is also what 0 would get, so
// appendDayMarks skips unmarked days first.
std::string_view dayMarkColour(std::uint8_t marks) {
  if ((marks & otherStationMark) != 0) return "#000000";
  if ((marks & outOfOrderMark) != 0) return "#2166ac";
  return "#762a83";
}

void appendChart(const FileCheck& check, const Threshold& threshold, std::string& out) {
  // An XML declaration may stand only at the very start of a document, so `out` should be empty on
  // entry. appendChartElement leaves it out because its result goes inside a page.
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  appendChartElement(check, threshold, out);
}

void appendChartElement(const FileCheck& check, const Threshold& threshold, std::string& out) {
  int firstYear = 0;
  int years = 0;
  chartYears(check, firstYear, years);
  const int height = chartTop + years * chartBlockHeight + 40;
  // The viewBox equals the width and height, so one unit is one pixel at natural size and the
  // picture scales as a whole when resized. One year gives 92 + 300 + 40 = 432.
  appendParts(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", chartWidth, "\" height=\"",
              height, "\" viewBox=\"0 0 ", chartWidth, " ", height,
              "\" font-family=\"sans-serif\" font-size=\"12\">\n");
  appendChartBody(check, threshold, years, firstYear, out);
  out += "</svg>\n";
}

}  // namespace talven::check
