// Drawing the rose: each bar's part an annular wedge, coordinates in
// tenths of a pixel.
#include "check/rose_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "check/svg_chart.h"
#include "core/calendar.h"
#include "core/station_choice.h"
#include "core/text_builder.h"

namespace talven::check {
namespace {

// Turns wind counts into SVG and HTML markup by appending to one output string, keeping nothing
// between calls. A rose first finds the longest bar's share of the counted hours and picks a ring
// scale from it; the radii of rings, bars and ring labels all come from that scale, so they agree.
// SVG paints in document order, so the order of the append calls decides what covers what: rings,
// bars, ring labels, then the calm disc. The same element serves as a whole file and inside the
// page, where a frequency table built from the same counts follows the period's rose.
constexpr int roseWidth = 600;
constexpr int roseHeight = 580;
// These figures fit together: the outer ring spans x 40 to 380 and y 78 to 418, and the compass
// letters sit 14 pixels further out. Moving or growing the rose must keep it clear of the heading
// at y 40, the legend at x 420 and the notes from y 460.
constexpr double centreX = 210;
constexpr double centreY = 248;
constexpr double calmRadius = 24;
constexpr double outerRadius = 170;
constexpr int legendX = 420;
constexpr int notesTop = 460;
// A bar fills this share of its sector's angle, so neighbours stand apart.
constexpr double barShare = 0.8;
constexpr std::string_view ringColour = "#bdbdbd";

// A length in pixels to one decimal place; never "-0.0".
void appendTenths(std::string& out, double value) {
  // Rounding comes before the sign test, so -0.04 becomes 0 and prints as 0.0. The sign is then
  // taken off because the remainder of a negative number is negative: -1.26 gives -13, written as
  // a minus, 1 and 3.
  long tenths = std::lround(value * 10);
  if (tenths < 0) {
    out += '-';
    tenths = -tenths;
  }
  appendParts(out, tenths / 10, '.', tenths % 10);
}

struct Point {
  double x;
  double y;
};

// The point `radius` from the centre towards `degrees` (north up, clockwise).
Point pointAt(double radius, double degrees) {
  const double angle = degrees * std::numbers::pi / 180;
  // SVG's y grows downward, so the cosine is subtracted to put 0 degrees at the top, and 90
  // degrees lands to the right at centreX + radius. Angles below 0 or above 360 need no wrapping,
  // as sine and cosine repeat.
  return {centreX + radius * std::sin(angle), centreY - radius * std::cos(angle)};
}

void appendPoint(std::string& out, Point point) {
  appendTenths(out, point.x);
  out += ' ';
  appendTenths(out, point.y);
}

// An arc of the circle of `radius` to the point at angle `to`, clockwise
// or back.
void appendArc(std::string& out, double radius, bool clockwise, double to) {
  out += " A ";
  appendTenths(out, radius);
  out += ' ';
  appendTenths(out, radius);
  // The flags are rotation, large arc and sweep. The large arc flag stays 0, so the shorter way
  // round is drawn, which is why a wedge must span less than half a turn; sweep 1 runs clockwise
  // on screen.
  out += clockwise ? " 0 0 1 " : " 0 0 0 ";
  appendPoint(out, pointAt(radius, to));
}

// The wedge between two radii and two angles, less than half a turn apart.
void appendWedgePath(std::string& out, double inner, double outer, double from, double to) {
  // Traces the outer edge clockwise, steps in to the inner radius at the same angle, then runs
  // back along the inner edge; Z closes the remaining side.
  out += "M ";
  appendPoint(out, pointAt(outer, from));
  appendArc(out, outer, true, to);
  out += " L ";
  appendPoint(out, pointAt(inner, to));
  appendArc(out, inner, false, from);
  out += " Z";
}

std::string figuresText(std::int64_t hours, const WindCounts& counts) {
  std::string text;
  appendParts(text, hours, hours == 1 ? " hour, " : " hours, ", windPercentText(hours, counts),
              " %");
  return text;
}

// The share the outermost ring stands for: a round step times the rings,
// at least the longest bar's share.
struct Scale {
  double step = 1;
  int rings = 1;
  double radiusOf(double percent) const {
    // Zero per cent lies on the rim of the calm disc, not at the centre, and step * rings lies on
    // the outer ring. With 3 rings of 5 %, a share of 12 % gives 24 + 146 * 12 / 15 = 140.8
    // pixels. The length grows with the share, not the area.
    return calmRadius + (outerRadius - calmRadius) * percent / (step * rings);
  }
};

// Takes the first step that needs at most five rings. A longest bar of 12 % needs 12 rings at step
// 1 and 6 at step 2, but 3 at step 5, so the outer ring stands for 15 %.
Scale scaleFor(double longest) {
  constexpr std::array<double, 8> steps{1, 2, 5, 10, 20, 25, 50, 100};
  Scale scale;
  for (const double step : steps) {
    scale.step = step;
    // The small subtraction keeps a share that rounding left a hair above a multiple of the step
    // from gaining an extra ring. The minimum of one ring keeps radiusOf from dividing by zero
    // when no bar has any length.
    scale.rings = std::max(1, static_cast<int>(std::ceil(longest / step - 1e-9)));
    if (scale.rings <= 5) break;
  }
  return scale;
}

void appendRings(const Scale& scale, std::string& out) {
  for (int ring = 1; ring <= scale.rings; ++ring) {
    out += "<circle cx=\"";
    appendTenths(out, centreX);
    out += "\" cy=\"";
    appendTenths(out, centreY);
    out += "\" r=\"";
    appendTenths(out, scale.radiusOf(scale.step * ring));
    appendParts(out, "\" fill=\"none\" stroke=\"", ringColour, "\"/>\n");
  }
  constexpr std::array<std::pair<int, std::string_view>, 4> compass{
      {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}}};
  for (const auto& [degrees, letter] : compass) {
    const Point at = pointAt(outerRadius + 14, degrees);
    out += "<text x=\"";
    appendTenths(out, at.x);
    out += "\" y=\"";
    // A text's y is its baseline, so it is moved down to centre the letter on its point.
    appendTenths(out, at.y + 5);
    appendParts(out, "\" text-anchor=\"middle\" font-weight=\"bold\">", letter, "</text>\n");
  }
}

// The rings' shares, over the bars, each on a white halo.
void appendRingLabels(const Scale& scale, std::string& out) {
  for (int ring = 1; ring <= scale.rings; ++ring) {
    const double percent = scale.step * ring;
    // All labels stand along one line at 15 degrees, 2 pixels outside their ring.
    const Point label = pointAt(scale.radiusOf(percent) + 2, 15);
    out += "<text x=\"";
    appendTenths(out, label.x);
    out += "\" y=\"";
    appendTenths(out, label.y);
    appendParts(out,
                "\" class=\"small\" stroke=\"#ffffff\" stroke-width=\"3\" "
                "paint-order=\"stroke\">",
                static_cast<int>(percent), " %</text>\n");
  }
}

// The caller must make sure that some hours are counted, since the shares are divided by the
// total.
void appendBars(const WindCounts& counts, int sectors, const Scale& scale, std::string& out) {
  const double total = static_cast<double>(counts.counted());
  // Half the width of a bar in degrees: with 12 sectors, 180 / 12 * 0.8 = 12, so a bar spans 24 of
  // its 30 degrees.
  const double half = 180.0 / sectors * barShare;
  for (int sector = 0; sector < sectors; ++sector) {
    const std::int64_t sectorHours = counts.hoursIn(sectors, sector);
    if (sectorHours == 0) continue;
    const int centre = sectorCentre(sectors, sector);
    appendParts(out, "<g class=\"sector\"><title>", centre, ": ", figuresText(sectorHours, counts),
                "</title>\n");
    // Hours of the slower classes already stacked in this sector. Both edges of a wedge come from
    // running sums of hours, so one wedge's outer edge is exactly the next one's inner edge. Of
    // 1000 counted hours, classes of 20 and 40 hours fill 0 to 2 % and 2 to 6 %.
    std::int64_t below = 0;
    for (int speedClass = 0; speedClass < speedClassCount; ++speedClass) {
      const std::int64_t hours = counts.hoursIn(sectors, sector, speedClass);
      // An empty class would give a wedge of no thickness whose white outline still showed;
      // skipping it leaves the stack unchanged.
      if (hours == 0) continue;
      out += "<path d=\"";
      appendWedgePath(out, scale.radiusOf(100.0 * static_cast<double>(below) / total),
                      scale.radiusOf(100.0 * static_cast<double>(below + hours) / total),
                      centre - half, centre + half);
      appendParts(out, "\" fill=\"", speedClassColour(speedClass),
                  "\" stroke=\"#ffffff\" stroke-width=\"0.5\"><title>", centre, ", ",
                  speedClassName(speedClass), " kt: ", figuresText(hours, counts),
                  "</title></path>\n");
      below += hours;
    }
    out += "</g>\n";
  }
}

// The disc has a fixed size whatever the share of calms, which is given by the text alone. Its
// radius is where the scale starts, so the bars grow from its rim.
void appendCalm(const WindCounts& counts, std::string& out) {
  out += "<circle cx=\"";
  appendTenths(out, centreX);
  out += "\" cy=\"";
  appendTenths(out, centreY);
  out += "\" r=\"";
  appendTenths(out, calmRadius);
  appendParts(out, "\" fill=\"#ffffff\" stroke=\"#636363\"><title>calm: ",
              figuresText(counts.calms, counts), "</title></circle>\n");
  out += "<text x=\"";
  appendTenths(out, centreX);
  out += "\" y=\"";
  appendTenths(out, centreY + 4);
  appendParts(out, "\" text-anchor=\"middle\" class=\"small\">",
              windPercentText(counts.calms, counts), " %</text>\n");
}

// Writes the text as it stands, so anything with markup characters must be escaped before it gets
// here.
void appendLine(std::string& out, int x, int y, std::string_view text) {
  appendParts(out, "<text x=\"", x, "\" y=\"", y, "\">", text, "</text>\n");
}

void appendLegend(std::string& out) {
  appendLine(out, legendX, 60, "speed, kt");
  for (int speedClass = 0; speedClass < speedClassCount; ++speedClass) {
    const int y = 70 + speedClass * 20;
    appendParts(out, "<rect x=\"", legendX, "\" y=\"", y, "\" width=\"14\" height=\"14\" fill=\"",
                speedClassColour(speedClass), "\"/>\n");
    std::string name(speedClassName(speedClass));
    appendLine(out, legendX + 20, y + 12, name + " kt");
  }
  // The calm entry takes the row after the last speed class, so it and the lines below it move
  // down if a class is added.
  const int calmY = 70 + speedClassCount * 20;
  appendParts(out, "<circle cx=\"", legendX + 7, "\" cy=\"", calmY + 7,
              "\" r=\"6\" fill=\"#ffffff\" stroke=\"#636363\"/>\n");
  appendLine(out, legendX + 20, calmY + 12, "calm, % in the centre");
  appendLine(out, legendX, calmY + 36, "bars: % of the");
  appendLine(out, legendX, calmY + 52, "hours counted");
}

// The hours under the rose: counted, calms, left out and why.
void appendHours(const WindCounts& counts, std::string& out) {
  std::string line;
  appendParts(line, "hours counted: ", counts.counted(),
              " (a valid direction and speed), calms: ", counts.calms, " (",
              windPercentText(counts.calms, counts), " %)");
  appendLine(out, 12, notesTop, line);
  line.clear();
  appendParts(line, "hours left out: ", counts.leftOutHours());
  appendLine(out, 12, notesTop + 20, line);
  for (int kind = 0; kind < leftOutKinds; ++kind) {
    line.clear();
    appendParts(line, leftOutText(static_cast<WindLeftOut>(kind)), ": ",
                counts.leftOut[static_cast<std::size_t>(kind)]);
    // The reasons start at y 500, 18 pixels apart. The fifth stands at 572, and a sixth at 590
    // would fall below the drawing's height of 580.
    appendParts(out, "<text x=\"28\" y=\"", notesTop + 40 + 18 * kind, "\" class=\"small\">", line,
                "</text>\n");
  }
}

std::string fileTitle(const FileCheck& check) {
  std::string title = check.stationKnown ? "Station " + stationText(check.station) + ", " : "";
  // The name is escaped here because the title goes into the markup unchanged.
  return title + markupText(check.name);
}

std::string periodStretch(const FileCheck& check) {
  // Without periods there is no last hour to take a date from.
  if (check.periods.empty()) return "no period";
  char first[dateLabelWidth];
  char last[dateLabelWidth];
  writeDateLabel(dateOfDay(check.periodStart / 24), first);
  // The period's end is the hour after its last one, so one is taken off before dividing into
  // days. For hours 0 to 48 the last day is 47 / 24 = 1; without this the label would name the day
  // after.
  writeDateLabel(dateOfDay((check.periodEnd - 1) / 24), last);
  std::string stretch;
  appendParts(stretch, "wind ", std::string_view(first, dateLabelWidth), " to ",
              std::string_view(last, dateLabelWidth));
  return stretch;
}

void appendTableRow(const WindCounts& counts, std::string_view label,
                    const std::array<std::int64_t, speedClassCount>& hours, std::string& out) {
  appendParts(out, "<tr><th>", label, "</th>");
  std::int64_t sum = 0;
  for (const std::int64_t cell : hours) {
    appendParts(out, "<td>", cell, " (", windPercentText(cell, counts), ")</td>");
    sum += cell;
  }
  // The row's percentage is worked out from its summed hours, not by adding up the cells'
  // percentages, so rounding in the cells does not build up.
  appendParts(out, "<td>", sum, " (", windPercentText(sum, counts), ")</td></tr>\n");
}

// The joint frequency table: hours (and per cent) by sector and class.
void appendFrequencyTable(const WindCounts& counts, int sectors, std::string& out) {
  out += "<table class=\"frequency\">\n<tr><th>sector</th>";
  for (int speedClass = 0; speedClass < speedClassCount; ++speedClass) {
    appendParts(out, "<th>", speedClassName(speedClass), " kt</th>");
  }
  out += "<th>all</th></tr>\n";
  // Column sums gathered while the sector rows are written, so the last row needs no second pass
  // over the counts.
  std::array<std::int64_t, speedClassCount> columns{};
  for (int sector = 0; sector < sectors; ++sector) {
    std::array<std::int64_t, speedClassCount> hours{};
    for (int speedClass = 0; speedClass < speedClassCount; ++speedClass) {
      hours[static_cast<std::size_t>(speedClass)] = counts.hoursIn(sectors, sector, speedClass);
      columns[static_cast<std::size_t>(speedClass)] += hours[static_cast<std::size_t>(speedClass)];
    }
    appendTableRow(counts, decimalText(sectorCentre(sectors, sector)).view(), hours, out);
  }
  appendTableRow(counts, "all", columns, out);
  // The calms get a row of their own, as they are not added to the column sums; the cell spans the
  // class columns and the "all" column.
  appendParts(out, "<tr><th>calm</th><td colspan=\"", speedClassCount + 1, "\">", counts.calms,
              " (", windPercentText(counts.calms, counts), ")</td></tr>\n</table>\n");
}

}  // namespace

std::string_view speedClassColour(int speedClass) {
  // Bars and legend both take their colours from here, so they match. The index is not checked and
  // must be below speedClassCount. A new class needs a colour added: a missing one compiles and
  // gives an empty string.
  constexpr std::array<std::string_view, speedClassCount> colours{"#c6dbef", "#6baed6", "#2171b5",
                                                                  "#fdae61", "#d73027", "#67001f"};
  return colours[static_cast<std::size_t>(speedClass)];
}

void appendRoseElement(const WindCounts& counts, int sectors, const RoseHeading& heading,
                       std::string& out) {
  // The namespace is what lets the element stand as an SVG file of its own.
  appendParts(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", roseWidth, "\" height=\"",
              roseHeight, "\" viewBox=\"0 0 ", roseWidth, " ", roseHeight,
              "\" font-family=\"sans-serif\" font-size=\"13\">\n");
  out += "<style>.small { font-size: 11px; }</style>\n";
  appendParts(out, "<rect x=\"0\" y=\"0\" width=\"", roseWidth, "\" height=\"", roseHeight,
              "\" fill=\"#ffffff\"/>\n");
  appendParts(out, "<text x=\"12\" y=\"22\" font-size=\"15\">", heading.title, "</text>\n");
  appendParts(out, "<text x=\"12\" y=\"40\" class=\"small\">", heading.stretch, "; ", sectors,
              " sectors of ", 360 / sectors,
              " degrees, centred on north; where the wind blows from</text>\n");
  double longest = 0;
  const double total = static_cast<double>(counts.counted());
  // With no counted hours the loop does not run, which avoids a division by zero; the longest
  // share stays 0, the scale becomes one ring of 1 %, and the rose is drawn without bars.
  for (int sector = 0; sector < sectors && total > 0; ++sector) {
    longest =
        std::max(longest, 100.0 * static_cast<double>(counts.hoursIn(sectors, sector)) / total);
  }
  const Scale scale = scaleFor(longest);
  appendRings(scale, out);
  if (total > 0) appendBars(counts, sectors, scale, out);
  appendRingLabels(scale, out);
  appendCalm(counts, out);
  appendLegend(out);
  appendHours(counts, out);
  out += "</svg>\n";
}

void appendRoseFile(const FileCheck& check, std::string& out) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The heading holds views only. The strings made here live until the call returns, so the
  // heading must not be kept beyond it.
  appendRoseElement(check.wind.period, check.wind.sectors, {fileTitle(check), periodStretch(check)},
                    out);
}

void appendWindSection(const FileCheck& check, std::string& out) {
  const WindRose& wind = check.wind;
  out += "<h2>Wind</h2>\n";
  if (check.periods.empty()) {
    out += "<p>No period: no wind to count.</p>\n";
    return;
  }
  appendParts(out, "<p>Hours of the period by the direction the wind blows from (", wind.sectors,
              " sectors of ", 360 / wind.sectors,
              " degrees, the first centred on north) and the speed class, with the per cent of "
              "the ",
              wind.period.counted(), " hours with a valid direction and speed, calms included; ",
              wind.period.leftOutHours(), " hours left out.</p>\n");
  const std::string title = fileTitle(check);
  appendRoseElement(wind.period, wind.sectors, {title, periodStretch(check)}, out);
  out += "<h3>Joint frequency of direction and speed</h3>\n";
  appendFrequencyTable(wind.period, wind.sectors, out);
  // With a single year, its rose would repeat the period's.
  if (wind.years.size() < 2) return;
  for (std::size_t index = 0; index < wind.years.size(); ++index) {
    // Entries are consecutive calendar years from firstYear, so the index gives the year.
    const std::string year(decimalText(wind.firstYear + static_cast<int>(index)).view());
    appendParts(out, "<h3>Wind of ", year, "</h3>\n");
    appendRoseElement(wind.years[index], wind.sectors, {title, "wind of " + year}, out);
  }
}

}  // namespace talven::check
