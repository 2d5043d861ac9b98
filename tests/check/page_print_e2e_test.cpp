// The page as a browser shows it and prints it (headless Chromium, where
// it is installed): the rose in the browser's DOM holds the joint
// frequency table's figures, a quoted field's blanks are each marked,
// and on paper every list entry stands whole, at the page's own scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/headless_browser.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::HeadlessBrowser;
using testing::readFile;
using testing::runCheck;
using testing::TempDir;
using testing::writeFile;

constexpr int station = 14735;

// January's hours with winds in every sector and speed class and calms;
// hour 100 a wind speed of one digit and two blanks, which reads as 5 and
// whose card field is two blanks; then forty hours again, a list longer
// than its box on screen.
std::string printedFile() {
  std::string text = testing::hourlyLines(
      station, dayOf(1989, 1, 1), dayOf(1989, 2, 1), [](int hour) -> std::string {
        if (hour == 100) return "100275   45 8 4";
        const int direction = hour * 7 % 37;
        const int speed = direction == 0 ? 0 : hour * 5 % 30 + 1;
        char fields[32];
        std::snprintf(fields, sizeof fields, "100%02d%3d 45 8 4", direction, speed);
        return fields;
      });
  for (int hour = 0; hour < 40; ++hour) {
    text += testing::observationLine(station, 89, 1, 1 + hour / 24, hour % 24) + "\r\n";
  }
  return text;
}

// The page's text with its tags left out and its characters unescaped,
// each run of white space one blank: what a reader of the sheet sees.
std::string shownText(std::string markup) {
  markup = std::regex_replace(markup, std::regex("<[^>]*>"), "");
  const std::vector<std::pair<std::string, std::string>> entities{
      {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    markup = std::regex_replace(markup, std::regex(entity), character);
  }
  return std::regex_replace(markup, std::regex("\\s+"), " ");
}

// The findings' and range notes' entries, as the page writes them.
std::vector<std::string> listEntries(const std::string& page) {
  const std::size_t first = page.find("<h2>Findings</h2>");
  const std::string lists = page.substr(first, page.find("<h2>Chart</h2>") - first);
  std::vector<std::string> entries;
  const std::regex item("<li>(.*?)</li>");
  for (auto at = std::sregex_iterator(lists.begin(), lists.end(), item);
       at != std::sregex_iterator(); ++at) {
    entries.push_back(shownText((*at)[1].str()));
  }
  return entries;
}

// A word's box on the sheet, in points from its top left corner.
struct WordBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The box of each `word` among pdftotext's boxes.
std::vector<WordBox> wordBoxes(const std::string& boxes, const std::string& word) {
  std::vector<WordBox> found;
  const std::regex element("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">" +
                           word + "</word>");
  for (auto at = std::sregex_iterator(boxes.begin(), boxes.end(), element);
       at != std::sregex_iterator(); ++at) {
    found.push_back(
        {std::stod((*at)[1]), std::stod((*at)[2]), std::stod((*at)[3]), std::stod((*at)[4])});
  }
  return found;
}

TEST(PrintedPage, EveryEntryOfEveryListIsOnPaperAtThePagesOwnScale) {
  TempDir dir;
  writeFile(dir.file("month.dat"), printedFile());
  ASSERT_EQ(runCheck({"--html", "month.html", "month.dat"}, {}, dir.path()).exitStatus, 1);
  const std::string page = readFile(dir.file("month.html"));
  const HeadlessBrowser browser(dir);
  if (!browser.missing().empty()) GTEST_SKIP() << browser.missing();
  if (!testing::missingPdfText().empty()) GTEST_SKIP() << testing::missingPdfText();
  ASSERT_TRUE(browser.printToPdf(dir.file("month.html"), dir.file("month.pdf")));

  const std::string paper = shownText(testing::pdfText(dir.file("month.pdf")));
  const std::vector<std::string> entries = listEntries(page);
  ASSERT_GT(entries.size(), 40u);
  for (const std::string& entry : entries) {
    EXPECT_NE(paper.find(entry), std::string::npos) << entry;
  }

  // Text of 16 px is 12 pt on paper, and is so here: a picture wider than
  // the sheet would have the browser shrink the whole page to its width.
  // The chart's last month stands inside the sheet.
  const std::string boxes = testing::pdfWordBoxes(dir.file("month.pdf"));
  const std::vector<WordBox> per = wordBoxes(boxes, "Per");
  ASSERT_FALSE(per.empty());
  EXPECT_GT(per.front().bottom - per.front().top, 12.0);
  const std::vector<WordBox> december = wordBoxes(boxes, "Dec");
  ASSERT_EQ(december.size(), 1u);
  const std::smatch sheet = [&] {
    std::smatch match;
    std::regex_search(boxes, match, std::regex("<page width=\"([0-9.]+)\""));
    return match;
  }();
  ASSERT_FALSE(sheet.empty());
  EXPECT_LT(december.front().right, std::stod(sheet[1]));
}

// A chart of five years, taller than a sheet at the sheet's width, shrinks
// to stand on one: each year's months at its top and its last quarter's
// figures at its foot on the same sheet.
TEST(PrintedPage, AChartTallerThanASheetStandsOnOne) {
  TempDir dir;
  writeFile(dir.file("five.dat"), testing::fiveYearFile());
  ASSERT_EQ(runCheck({"--html", "five.html", "five.dat"}, {}, dir.path()).exitStatus, 1);
  const HeadlessBrowser browser(dir);
  if (!browser.missing().empty()) GTEST_SKIP() << browser.missing();
  if (!testing::missingPdfText().empty()) GTEST_SKIP() << testing::missingPdfText();
  ASSERT_TRUE(browser.printToPdf(dir.file("five.html"), dir.file("five.pdf")));
  const std::string boxes = testing::pdfWordBoxes(dir.file("five.pdf"));
  std::vector<std::string> sheets;
  for (std::size_t at = boxes.find("<page "); at != std::string::npos;) {
    const std::size_t next = boxes.find("<page ", at + 1);
    sheets.push_back(boxes.substr(at, next - at));
    at = next;
  }
  const auto chart = std::find_if(sheets.begin(), sheets.end(), [](const std::string& sheet) {
    return !wordBoxes(sheet, "Jan").empty();
  });
  ASSERT_NE(chart, sheets.end());
  const std::vector<WordBox> januaries = wordBoxes(*chart, "Jan");
  EXPECT_EQ(januaries.size(), 5u);
  // The years' last quarters, below the first year's months: the verdict
  // above them may name a Q4 of its own.
  const std::vector<WordBox> lastQuarters = wordBoxes(*chart, "Q4");
  EXPECT_EQ(std::count_if(lastQuarters.begin(), lastQuarters.end(),
                          [&](const WordBox& box) { return box.top > januaries.front().top; }),
            5);
}

// Each sector's and each class's figures as the rose's titles give them,
// and the same cells of the joint frequency table.
struct RoseFigures {
  std::map<std::string, std::string> parts;  // "centre class" or "centre" -> "N hours, P %"
  std::string calm;
};

std::string figures(const std::string& hours, const std::string& percent) {
  return hours + (hours == "1" ? " hour, " : " hours, ") + percent + " %";
}

RoseFigures roseOf(const std::string& dom) {
  RoseFigures rose;
  const std::string svg = dom.substr(0, dom.find("</svg>", dom.find("<h2>Wind</h2>")));
  const std::regex title("<title>(\\d+)(?:, (\\S+) kt)?: ([^<]*)</title>");
  for (auto at = std::sregex_iterator(svg.begin(), svg.end(), title); at != std::sregex_iterator();
       ++at) {
    const std::string key = (*at)[1].str() + ((*at)[2].matched ? " " + (*at)[2].str() : "");
    rose.parts[key] = (*at)[3];
  }
  std::smatch calm;
  if (std::regex_search(svg, calm, std::regex("<title>calm: ([^<]*)</title>"))) rose.calm = calm[1];
  return rose;
}

RoseFigures tableOf(const std::string& dom) {
  RoseFigures table;
  const std::size_t first = dom.find("<table class=\"frequency\">");
  const std::string rows = dom.substr(first, dom.find("</table>", first) - first);
  const std::vector<std::string> columns{"1-3", "4-6", "7-10", "11-16", "17-21", "22+", ""};
  const std::regex row("<tr><th>(\\d+)</th>((?:<td>[^<]*</td>)+)</tr>");
  const std::regex cell("<td>(\\d+) \\(([0-9.]+)\\)</td>");
  for (auto at = std::sregex_iterator(rows.begin(), rows.end(), row); at != std::sregex_iterator();
       ++at) {
    const std::string cells = (*at)[2];
    std::size_t column = 0;
    for (auto each = std::sregex_iterator(cells.begin(), cells.end(), cell);
         each != std::sregex_iterator() && column < columns.size(); ++each, ++column) {
      if ((*each)[1] == "0") continue;
      const std::string key =
          (*at)[1].str() + (columns[column].empty() ? "" : " ") + columns[column];
      table.parts[key] = figures((*each)[1], (*each)[2]);
    }
  }
  std::smatch calm;
  if (std::regex_search(rows, calm, std::regex("<th>calm</th><td[^>]*>(\\d+) \\(([0-9.]+)\\)"))) {
    table.calm = figures(calm[1], calm[2]);
  }
  return table;
}

TEST(BrowserPage, TheRoseInTheDomHoldsTheTablesFiguresAndQuotedBlanksAreMarked) {
  TempDir dir;
  writeFile(dir.file("month.dat"), printedFile());
  const HeadlessBrowser browser(dir);
  if (!browser.missing().empty()) GTEST_SKIP() << browser.missing();
  for (const std::string sectors : {"12", "36"}) {
    SCOPED_TRACE(sectors);
    ASSERT_EQ(runCheck({"--sectors", sectors, "--html", "month.html", "month.dat"}, {}, dir.path())
                  .exitStatus,
              1);
    const std::string dom = browser.dom(dir.file("month.html"));
    const RoseFigures rose = roseOf(dom);
    const RoseFigures table = tableOf(dom);
    // Every direction blows in the file, so every sector has its bar.
    const auto sectorBars =
        std::count_if(rose.parts.begin(), rose.parts.end(),
                      [](const auto& part) { return part.first.find(' ') == std::string::npos; });
    EXPECT_EQ(sectorBars, std::stoi(sectors));
    EXPECT_EQ(rose.parts, table.parts);
    EXPECT_FALSE(rose.calm.empty());
    EXPECT_EQ(rose.calm, table.calm);
    EXPECT_NE(dom.find("wind speed '5<span class=\"blank\"> </span><span class=\"blank\"> "
                       "</span>' reads 5, its card field is '<span class=\"blank\"> </span>"
                       "<span class=\"blank\"> </span>'"),
              std::string::npos);
    EXPECT_EQ(dom.find("<details"), std::string::npos);
  }
}

}  // namespace
}  // namespace talven
