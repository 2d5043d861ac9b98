// The index page: plain HTML and CSS like the files' own pages, every text
// escaped for markup, every link a page's name in the same folder.
#include "check/study_index.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "check/report_text.h"
#include "check/svg_chart.h"
#include "core/calendar.h"
#include "core/quarter_table.h"
#include "platform/platform.h"
#include "talven_version.h"

namespace talven::check {

using companion::OutputFile;
using companion::writeOutput;

namespace {

// The grid's colours stay in print: they are what the grid says.
constexpr std::string_view style =
    "body { font-family: sans-serif; margin: 1.5em; color: #000000; background: #ffffff; "
    "-webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0; }\n"
    "th, td { border: 1px solid #999999; padding: 2px 8px; }\n"
    "table.files td:first-child, table.files td:nth-child(3) { white-space: nowrap; }\n"
    "table.grid td { padding: 0; text-align: right; }\n"
    "table.grid a { display: block; padding: 2px 6px; text-decoration: none; }\n"
    ".meets, table.grid a.meets { background: #d9f0d3; color: #1a6b36; }\n"
    ".short, table.grid a.short { background: #fee0b6; color: #7f3b08; font-weight: bold; }\n"
    ".far, table.grid a.far { background: #f9d3cc; color: #a50026; font-weight: bold; }\n"
    ".legend span { padding: 2px 6px; }\n"
    ".fit { color: #1a6b36; }\n"
    ".unfit { color: #a50026; }\n"
    "code { font-size: 0.95em; }\n";

// Below the threshold by more than this many points, a figure is far below.
constexpr std::int64_t shortPoints = 10;

// For text that comes from names, verdicts and labels. Markup goes straight to writeOutput, as
// escaping would turn tags into visible text.
void addEscaped(OutputFile& page, std::string_view text) { writeOutput(page, markupText(text)); }

// The threshold less shortPoints, written with the threshold's decimals;
// empty when that is 0 or less and no figure can be far below.
std::string farLimitText(const Threshold& threshold) {
  // A threshold is the whole number `scaled` over `scale`, so the points are brought to the same
  // scale before they are subtracted: 90.5 as 905 over 10 becomes 805 over 10.
  const std::int64_t scaled = threshold.scaled - shortPoints * threshold.scale;
  if (scaled <= 0) return {};
  std::string text = std::to_string(scaled / threshold.scale);
  // Adding the scale puts a 1 before the remainder, which substr drops again, so that leading
  // zeros are kept: a remainder of 5 at scale 100 is "105", then "05". At scale 1 nothing is left
  // and no point is written.
  std::string fraction = std::to_string(scaled % threshold.scale + threshold.scale).substr(1);
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// The result is also the cell's class name in the style sheet, so the words must stay the same in
// both. Only the joint figure decides it. With a threshold of 90, a figure of 92 meets, 85 is
// short and 79 is far.
std::string_view bandOf(const StudyPeriod& period, const Threshold& threshold) {
  if (meetsThreshold(period.joint, period.hours, threshold)) return "meets";
  const Threshold farLimit{threshold.scaled - shortPoints * threshold.scale, threshold.scale, {}};
  // The same subtraction and the same test for 0 as in farLimitText, so that a cell is never
  // coloured far when the legend has no such band.
  return farLimit.scaled > 0 && !meetsThreshold(period.joint, period.hours, farLimit) ? "far"
                                                                                      : "short";
}

// Equal ends mean no period, as for a file that was not read, and give an empty cell.
std::string periodText(const StudyFile& file) {
  if (file.periodStart == file.periodEnd) return {};
  char first[dateLabelWidth];
  char last[dateLabelWidth];
  writeDateLabel(dateOfDay(file.periodStart / 24), first);
  // The end is excluded, so the last date is that of the hour before it. Hours 0 to 48 are days 0
  // and 1; without the subtraction the text would name day 2.
  writeDateLabel(dateOfDay((file.periodEnd - 1) / 24), last);
  return std::string(first, dateLabelWidth) + " to " + std::string(last, dateLabelWidth);
}

// Leaves the body open for the table and the grid; writeStudyIndex closes it. The number in the
// title counts rows, so files that could not be checked are included.
void addHead(const StudyIndex& index, OutputFile& page) {
  const std::string title =
      "talven-check: a study of " + std::to_string(index.files.size()) + " files";
  writeOutput(page,
              "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
  addEscaped(page, title);
  writeOutput(page, "</title>\n<style>\n");
  writeOutput(page, style);
  writeOutput(page, "</style>\n</head>\n<body>\n<h1>");
  addEscaped(page, title);
  writeOutput(page, "</h1>\n");
}

// An empty page name marks a file that was not checked. Both ways through must write five cells,
// to agree with the headings of addFileTable.
void addFileRow(const StudyFile& file, OutputFile& page) {
  writeOutput(page, "<tr><td>");
  if (!file.page.empty()) {
    // The link needs no escape for markup, since linkOfName leaves no quote, ampersand or angle
    // bracket in it. The name shown beside it does.
    writeOutput(page, "<a href=\"" + linkOfName(file.page) + "\">");
    addEscaped(page, file.name);
    writeOutput(page, "</a>");
  } else {
    addEscaped(page, file.name);
  }
  writeOutput(page, "</td><td>");
  // "none" says that a checked file gave no station; a file not checked has its cell left empty.
  if (!file.page.empty()) {
    writeOutput(page, file.stationKnown ? stationText(file.station) : std::string("none"));
  }
  writeOutput(page, "</td><td>");
  writeOutput(page, periodText(file));
  if (file.page.empty()) {
    writeOutput(page, "</td><td class=\"unfit\">not checked: the run's messages say why</td>"
                      "<td></td></tr>\n");
    return;
  }
  writeOutput(page, file.fit ? "</td><td class=\"fit\">fit: " : "</td><td class=\"unfit\">unfit: ");
  addEscaped(page, file.verdict);
  writeOutput(page, "</td><td><code>" + file.sha256 + "</code></td></tr>\n");
}

void addFileTable(const StudyIndex& index, OutputFile& page) {
  writeOutput(page, "<h2>Files</h2>\n<table class=\"files\">\n<tr><th>file</th><th>station</th>"
                    "<th>period</th><th>verdict</th><th>SHA-256</th></tr>\n");
  // Rows stand in the order in which the files were added, not sorted by station as the grid is.
  for (const StudyFile& file : index.files) addFileRow(file, page);
  writeOutput(page, "</table>\n");
}

// A file's quarter in the grid.
struct GridCell {
  std::int32_t station = 0;
  int start = 0;
  // Places in index.files and in that file's periods, so the cells are good only while the index
  // is unchanged. Station and start are copied out for sorting.
  std::size_t file = 0;
  std::size_t period = 0;
};

std::vector<GridCell> gridCells(const StudyIndex& index) {
  std::vector<GridCell> cells;
  for (std::size_t file = 0; file < index.files.size(); ++file) {
    const StudyFile& facts = index.files[file];
    for (std::size_t period = 0; period < facts.periods.size(); ++period) {
      cells.push_back({facts.station, facts.periods[period].start, file, period});
    }
  }
  // addGrid walks the cells once and relies on this order. The file's place comes last, so that
  // files sharing a station and quarter appear in one cell in the order they were added.
  std::sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) {
    return std::tie(a.station, a.start, a.file) < std::tie(b.station, b.start, b.file);
  });
  return cells;
}

// Written even when the grid turns out to have no cells. For a threshold of 90 the bands read
// "meets 90", "below 90, at least 80" and "below 80".
void addLegend(const StudyIndex& index, const Threshold& threshold, OutputFile& page) {
  const std::string limit(threshold.text);
  const std::string farLimit = farLimitText(threshold);
  writeOutput(page, index.monthly ? "<h2>Joint recovery by month</h2>\n"
                                  : "<h2>Joint recovery by calendar quarter</h2>\n");
  writeOutput(page, "<p>A row a station, a cell a file's ");
  writeOutput(page, index.monthly ? "month" : "quarter");
  writeOutput(page, index.counts ? ": its hours valid for the joint figure (wind direction, wind "
                                   "speed, ceiling and cloud cover)"
                                 : ": the per cent of its hours valid for the joint figure (wind "
                                   "direction, wind speed, ceiling and cloud cover)");
  writeOutput(page, ", a link to the file's page; a temperature below the threshold is named "
                    "beside it.</p>\n<p class=\"legend\">threshold ");
  addEscaped(page, limit);
  writeOutput(page, ": <span class=\"meets\">meets ");
  addEscaped(page, limit);
  writeOutput(page, "</span> <span class=\"short\">below ");
  addEscaped(page, limit);
  if (!farLimit.empty()) {
    // Ends the span of the short band and opens that of the far band; the closing tag after it
    // serves whichever is open. The limit is only digits and a point, so it is written unescaped.
    writeOutput(page, ", at least " + farLimit + "</span> <span class=\"far\">below " + farLimit);
  }
  writeOutput(page, "</span></p>\n");
}

// The range may be empty, and still gives a cell, or the later quarters of the row would move one
// column to the left. It holds several links when several files cover the same quarter.
void addCellLinks(const StudyIndex& index, const Threshold& threshold, const GridCell* first,
                  const GridCell* end, OutputFile& page) {
  writeOutput(page, "<td>");
  for (const GridCell* cell = first; cell != end; ++cell) {
    const StudyFile& file = index.files[cell->file];
    const StudyPeriod& period = file.periods[cell->period];
    const PeriodCounts label{.start = period.start};
    writeOutput(page, "<a class=\"" + std::string(bandOf(period, threshold)) + "\" href=\"" +
                          linkOfName(file.page) + "\" title=\"");
    addEscaped(page, file.name + ", " + periodLabel(label, index.monthly));
    writeOutput(page, "\">" + figureText(period.joint, period.hours, index.counts));
    // The colour follows the joint figure alone, so a cell may be coloured as meeting the
    // threshold and still need this note.
    if (period.temperatureBelow) writeOutput(page, " (below: temp)");
    writeOutput(page, "</a>");
  }
  writeOutput(page, "</td>");
}

void addGrid(const StudyIndex& index, const Threshold& threshold, OutputFile& page) {
  addLegend(index, threshold, page);
  const std::vector<GridCell> cells = gridCells(index);
  // The search for the first and last column below starts from the front cell, so there must be
  // one.
  if (cells.empty()) {
    writeOutput(page, "<p>No file has an hour to judge.</p>\n");
    return;
  }
  int firstStart = cells.front().start;
  int lastStart = firstStart;
  // The cells are sorted by station first, so the earliest start may be in any station's run and
  // all must be looked at.
  for (const GridCell& cell : cells) {
    firstStart = std::min(firstStart, cell.start);
    lastStart = std::max(lastStart, cell.start);
  }
  writeOutput(page, "<table class=\"grid\">\n<tr><th>station</th>");
  // Columns go from the earliest to the latest start by the calendar, so a quarter that no file
  // covers still has its column.
  for (int start = firstStart; start <= lastStart;
       start = nextPeriodUnitStart(start, index.monthly)) {
    writeOutput(page, "<th>" + periodLabel(PeriodCounts{.start = start}, index.monthly) + "</th>");
  }
  writeOutput(page, "</tr>\n");
  // One pointer moves through all the cells, as their order is that of the rows and columns. If a
  // station has the first and third quarters, the second finds no cell at the pointer, writes an
  // empty one and leaves the pointer waiting for the third.
  const GridCell* cell = cells.data();
  const GridCell* const end = cells.data() + cells.size();
  while (cell != end) {
    const std::int32_t station = cell->station;
    writeOutput(page, "<tr><th>" + stationText(station) + "</th>");
    for (int start = firstStart; start <= lastStart;
         start = nextPeriodUnitStart(start, index.monthly)) {
      const GridCell* last = cell;
      while (last != end && last->station == station && last->start == start) ++last;
      addCellLinks(index, threshold, cell, last, page);
      cell = last;
    }
    // A quarter off the columns' steps cannot be, but would hold the loop.
    while (cell != end && cell->station == station) ++cell;
    writeOutput(page, "</tr>\n");
  }
  writeOutput(page, "</table>\n");
}

}  // namespace

// The lengths must agree too, as both ends are given to std::equal: "INDEX.HTML" matches and
// "index.htm" does not. Only the given name is lowered, so studyIndexName must itself stay in
// lower case.
bool isStudyIndexName(std::string_view pageName) {
  return std::equal(pageName.begin(), pageName.end(), studyIndexName.begin(), studyIndexName.end(),
                    [](char given, char index) {
                      return (given >= 'A' && given <= 'Z' ? given - 'A' + 'a' : given) == index;
                    });
}

std::string linkOfName(std::string_view name) {
  constexpr std::string_view hexDigits = "0123456789ABCDEF";
  std::string link;
  for (const char character : name) {
    // Unsigned, since a byte above 127 could be negative as a char and the shift would then index
    // outside the digits. A blank becomes "%20", and a percent sign "%25", so a name that already
    // looks encoded still leads to its own file.
    const auto byte = static_cast<unsigned char>(character);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      link += character;
    } else {
      link += '%';
      link += hexDigits[byte >> 4];
      link += hexDigits[byte & 15];
    }
  }
  return link;
}

// The threshold must be the one later given to writeStudyIndex, or the verdicts here and the
// colours there would disagree.
void addCheckedFile(StudyIndex& index, const FileCheck& check, const Threshold& threshold,
                    std::string_view sha256, std::string_view pagePath) {
  StudyFile file;
  file.name = check.name;
  // The folder is dropped, as the links are relative to the index, which stands in the same folder
  // as the pages.
  file.page = pagePath.substr(platform::namePartStart(pagePath));
  file.stationKnown = check.stationKnown;
  file.station = check.station;
  // Without periods both ends stay 0, which periodText shows as no period.
  if (!check.periods.empty()) {
    file.periodStart = check.periodStart;
    file.periodEnd = check.periodEnd;
  }
  file.fit = readsCleanly(check) && inSequence(check) && everyPeriodMeets(check, threshold);
  file.verdict = verdictText(check, threshold);
  file.sha256 = sha256;
  for (const PeriodCounts& counts : check.periods) {
    // The joint holds the hours of every other judged figure: a quarter
    // whose joint figure meets the threshold fails, if at all, by its
    // temperature alone.
    file.periods.push_back({counts.start, counts.hours, counts.joint,
                            !meetsThreshold(counts.temperature, counts.hours, threshold)});
  }
  index.files.push_back(std::move(file));
}

// Only room is reserved; the rows come from addCheckedFile and addUnreadFile.
StudyIndex studyIndexOf(std::size_t files, bool monthly, bool counts) {
  StudyIndex index{monthly, counts, {}};
  index.files.reserve(files);
  return index;
}

// The page name and the periods stay empty: the first makes addFileRow say that the file was not
// checked, the second keeps it out of the grid, where a cell would need a page to link to.
void addUnreadFile(StudyIndex& index, std::string_view shownName) {
  StudyFile file;
  file.name = shownName;
  index.files.push_back(std::move(file));
}

void writeStudyIndex(const StudyIndex& index, const Threshold& threshold,
                     const companion::TimeMade& made, OutputFile& page) {
  addHead(index, page);
  addFileTable(index, page);
  addGrid(index, threshold, page);
  // The page names the source of its time, since a time fixed by SOURCE_DATE_EPOCH does not tell
  // when the run took place.
  std::string madeBy = "talven-check ";
  appendParts(madeBy, talvenVersion, ", made ", companion::utcTimeText(made.seconds),
              made.fixed ? " (SOURCE_DATE_EPOCH)" : " (the system clock)");
  writeOutput(page, "<p>");
  addEscaped(page, madeBy);
  writeOutput(page, "</p>\n</body>\n</html>\n");
}

}  // namespace talven::check
