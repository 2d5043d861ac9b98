// The HTML page for a reviewer: what it holds, that a real browser renders
// it (headless Chromium, where it is installed) and that an HTML parser
// takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "core/sha256.h"
#include "support/headless_browser.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::escapeBytes;
using testing::hourlyLines;
using testing::observationLine;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

std::string sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.add(bytes);
  return hash.finishAsHex();
}

// A quarter below the threshold and twelve repeated hours: more than the
// ten the text report lists.
std::string twelveRepeats() {
  std::string text = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 3, 1));
  // The year may be 89 here and 1989 above because observationLine writes only year % 100; both
  // give the same date columns, which is what makes these lines repeats.
  for (int hour = 0; hour < 12; ++hour) text += observationLine(14735, 89, 1, 1, hour) + "\r\n";
  return text;
}

bool found(const std::string& text, std::string_view what) {
  return text.find(what) != std::string::npos;
}

TEST(HtmlReport, APageHoldsTheFactsTheMarkedTableEveryListWholeAndTheChart) {
  TempDir dir;
  const std::string text = twelveRepeats();
  // The name holds the three characters that HTML must escape, so the title check below shows that
  // a file's name cannot become markup.
  writeFile(dir.file("a<b>&.dat"), text);
  const RunResult run = runCheck({"--html", "page.html", "a<b>&.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardError);
  EXPECT_EQ(run.standardError, "");
  const std::string page = readFile(dir.file("page.html"));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n")) << page.substr(0, 200);
  EXPECT_TRUE(found(page, "<title>talven-check: a&lt;b&gt;&amp;.dat</title>"));
  EXPECT_TRUE(found(page, "<tr><th>SHA-256</th><td><code>" + sha256Of(text) + "</code></td></tr>"));
  EXPECT_TRUE(found(page, "<tr><th>station</th><td>14735</td></tr>"));
  EXPECT_TRUE(found(page, "verdict: expands cleanly; not in sequence (repeated hours: 12); below "
                          "90: 1989 Q1; no four consecutive quarters meet 90</p>"));
  // 1,416 of Q1's 2,160 hours: every judged figure below 90, marked, named.
  EXPECT_TRUE(found(page, "<tr class=\"fails\"><td class=\"period\">1989 Q1</td><td>2160</td>"
                          "<td class=\"below\">65.6</td>"));
  EXPECT_TRUE(found(page, "<td class=\"fails-text\">wdir, wspd, temp, stab, joint</td></tr>"));
  // Every entry, in a list that scrolls on screen, none folded away.
  std::string repeats = "<h3>repeated hours: 12</h3>\n<ul class=\"long\">\n";
  for (int hour = 0; hour < 12; ++hour) {
    repeats += "<li>line " + std::to_string(1417 + hour) + ", 1989-01-01 " +
               (hour < 10 ? "0" : "") + std::to_string(hour) + ", read before</li>\n";
  }
  // The closing tag is joined to the last entry, so a thirteenth entry or a list cut short would
  // both fail.
  EXPECT_TRUE(found(page, repeats + "</ul>\n"));
  EXPECT_EQ(page.find("<details"), std::string::npos);
  EXPECT_TRUE(found(page, "<h2>Chart</h2>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_TRUE(found(page, "<li>talven-check " + std::string(talvenVersion) + "</li>"));
  EXPECT_TRUE(found(page, "</svg>\n<h2>Wind</h2>\n"));
  // The tail taken from the page matches itself, so what is tested is that a table's end stands
  // directly before that heading. Without the heading, rfind gives npos and substr throws, which
  // also fails the test.
  EXPECT_TRUE(page.ends_with("</table>\n" + page.substr(page.rfind("<h2>What it was judged by"))));
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  EXPECT_EQ(page.find("<script"), std::string::npos);

  // The text report keeps its ten and says how many more.
  const RunResult report = runCheck({"-"}, text);
  EXPECT_TRUE(found(report.standardOutput, "  and 2 more\r\n"));
}

TEST(HtmlReport, PagesOfSeveralInputsGoIntoAFolderByBaseName) {
  TempDir dir;
  writeFile(dir.file("one.dat"), twelveRepeats());
  // With two inputs the value of --html is a folder. Standard input has no base name, so its page
  // is stdin.html, while its title keeps the - of the command line.
  const RunResult run = runCheck({"--html", "pages", "one.dat", "-"}, twelveRepeats(), dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(testing::fileExists(dir.file("pages/one.html")));
  EXPECT_TRUE(found(readFile(dir.file("pages/stdin.html")), "<title>talven-check: -</title>"));
  // With one input the value is the page's own path, and its folder must already exist. The
  // message gives the path as it was typed.
  const RunResult unwritable = runCheck({"--html", "no/such/page.html", "one.dat"}, {}, dir.path());
  EXPECT_EQ(unwritable.exitStatus, 2);
  EXPECT_EQ(unwritable.standardError,
            "talven-check: no/such/page.html: No such file or directory\n");
}

// Runs the command through the shell and collects its standard output until fread returns 0.
// Standard error is collected only if the command redirects it, the exit status is dropped, and a
// pipe that cannot be opened gives an empty string, just like a silent command.
std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    ::pclose(pipe);
  }
  return output;
}

// The page of the README's five-year file, parsed by libxml2's HTML parser
// (which knows no SVG element, and says only that) and rendered by
// headless Chromium: its DOM holds every quarter's row and the chart, and
// its picture is far from a blank page's.
TEST(HtmlReport, ABrowserRendersThePageOfTheFiveYearFile) {
  TempDir dir;
  writeFile(dir.file("five.dat"), testing::fiveYearFile());
  ASSERT_EQ(runCheck({"--html", "five.html", "five.dat"}, {}, dir.path()).exitStatus, 1);
  const std::string page = dir.file("five.html");
  // Without xmllint the parser's part is passed over and the test goes on to the browser.
  if (std::system("xmllint --version > /dev/null 2>&1") == 0) {
    // The messages come on standard error, hence the redirection. The single quotes keep the shell
    // from splitting the path, which must not hold a single quote itself.
    const std::string parsed = commandOutput("xmllint --html --noout '" + page + "' 2>&1");
    constexpr std::array<std::string_view, 6> svgTags{"svg", "rect", "text", "circle", "g", "path"};
    std::string others;
    // Each hit is cut from the word error to the end of its line. On a last line without a line
    // feed, the length computed from npos is still huge and substr stops at the end of the text.
    for (std::size_t at = parsed.find("error"); at != std::string::npos;
         at = parsed.find("error", at + 1)) {
      const std::string line = parsed.substr(at, parsed.find('\n', at) - at);
      const bool svgTag = std::any_of(svgTags.begin(), svgTags.end(), [&](std::string_view tag) {
        return line.find("Tag " + std::string(tag) + " invalid") != std::string::npos;
      });
      // Only messages that match no known SVG tag are kept, so a failure prints exactly the lines
      // that need attention.
      if (!svgTag) others += line + "\n";
    }
    EXPECT_EQ(others, "");
    EXPECT_EQ(std::system(("xmllint --html --noout '" + page + "' 2>/dev/null").c_str()), 0);
  }
  const testing::HeadlessBrowser browser(dir);
  // The skip returns from the test at once, so it stands after the parser's checks, which then
  // still run on a machine without the browser.
  if (!browser.missing().empty()) GTEST_SKIP() << browser.missing();
  const std::string dom = browser.dom(page);
  // Five years of four quarters make 20 period cells, each looked for in the DOM that the browser
  // gives back rather than in the file as written.
  for (int year = 1986; year <= 1990; ++year) {
    for (int quarter = 1; quarter <= 4; ++quarter) {
      EXPECT_TRUE(found(dom, "<td class=\"period\">" + std::to_string(year) + " Q" +
                                 std::to_string(quarter) + "</td>"))
          << year << " Q" << quarter;
    }
  }
  EXPECT_TRUE(found(dom, "<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_TRUE(found(dom, "<td class=\"below\">54.4</td>"));
  writeFile(dir.file("blank.html"), "<!DOCTYPE html>\n<html><body></body></html>\n");
  // Both pictures are taken at the same width and height, so their file sizes differ by what is
  // drawn on them. The size is asked for only if the file exists, since file_size throws
  // otherwise; a missing picture counts as 0.
  const auto screenshot = [&](const std::string& html, const std::string& png) {
    EXPECT_TRUE(browser.screenshot(dir.file(html), dir.file(png), 1250, 1400)) << png;
    return std::filesystem::exists(dir.file(png)) ? std::filesystem::file_size(dir.file(png)) : 0;
  };
  const auto blank = screenshot("blank.html", "blank.png");
  const auto rendered = screenshot("five.html", "five.png");
  // A blank picture of 0 bytes would make the limit below 20 * 0, and any picture at all would
  // pass it.
  EXPECT_GT(blank, 0u);
  EXPECT_GT(rendered, 20 * blank) << "the picture of the page is nearly blank";
}

}  // namespace
}  // namespace talven
