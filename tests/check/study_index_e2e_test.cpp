// The index of a study: with the pages of several files in a folder,
// talven-check writes index.html beside them, a row a file and a grid of
// stations by quarter linking every page; a plan in which a page would be
// the index is refused before anything is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "core/sha256.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using testing::dayOf;
using testing::escapeBytes;
using testing::hourlyLines;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr std::string_view complete = testing::completeFields;
// In this string and the next, fifteen characters follow a record's station, date and hour:
// ceiling in three, wind direction in two, wind speed and temperature in three each, total and
// opaque cover in two each. A missing value is blanks of the field's full width, so a space lost
// here would shift the fields after it.
constexpr std::string_view noTemperature = "10027 12    8 4";
// Both covers are blank, total and opaque, which takes the hour out of the joint figure while its
// temperature still counts.
constexpr std::string_view noCover = "10027 12 45    ";

// Station 14735's first half of 1989, a temperature in four missing in
// its second quarter (2,160 hours in the first).
std::string firstHalf() {
  // The end day is not included, and the lambda's hour counts from 0 at the first hour of the
  // range. From hour 2160, midnight of April 1, 546 of the quarter's 2,184 temperatures are blank.
  // That leaves 75 per cent, below 90, while the joint figure stays at 100.0 because temperature
  // is no part of it.
  return hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 7, 1), [](int hour) {
    return hour >= 2160 && hour % 4 == 0 ? noTemperature : complete;
  });
}

// Its second half: a cover in eight missing in the third quarter (2,208
// hours), one in two in the fourth.
std::string secondHalf() {
  // The count starts again at 0 on July 1. Blank covers in 276 of 2,208 hours leave 87.5 per cent,
  // and in 1,104 of 2,208 leave 50.0: one less than ten points under a threshold of 90, one
  // further below, so the grid needs both of its failing classes.
  return hourlyLines(14735, dayOf(1989, 7, 1), dayOf(1990, 1, 1), [](int hour) {
    return hour % (hour < 2208 ? 8 : 2) == 0 ? noCover : complete;
  });
}

// Station 23183's first quarter, complete.
std::string otherStation() { return hourlyLines(23183, dayOf(1989, 1, 1), dayOf(1989, 4, 1)); }

// Hashing the same bytes the fixtures write keeps the expected digests right when a fixture
// changes.
std::string sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.add(bytes);
  return hash.finishAsHex();
}

// Two files share a station, so the grid must merge them into one row. The space and the # in the
// third name must become %20 and %23 in a link, since a bare # would start a fragment.
void writeStudy(const TempDir& dir) {
  writeFile(dir.file("a.dat"), firstHalf());
  writeFile(dir.file("b.dat"), secondHalf());
  writeFile(dir.file("c #1.dat"), otherStation());
}

// A set makes the comparison independent of the order in which the folder is listed. Subfolders
// are named but not entered, and a folder that does not exist throws.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Every href of a page, its %XX decoded.
std::vector<std::string> linkedNames(const std::string& page) {
  std::vector<std::string> names;
  constexpr std::string_view attribute = "href=\"";
  // Moving on by one character is enough, as the attribute cannot match again inside itself.
  for (std::size_t at = page.find(attribute); at != std::string::npos;
       at = page.find(attribute, at + 1)) {
    const std::size_t start = at + attribute.size();
    // The link ends at the next double quote, which holds because a quote in a file name is
    // written as %22.
    const std::string link = page.substr(start, page.find('"', start) - start);
    std::string name;
    for (std::size_t i = 0; i < link.size(); ++i) {
      // Both digits must lie inside the link: in "a%20" the sign is at 1 and 1 + 2 is still below
      // 4.
      if (link[i] == '%' && i + 2 < link.size()) {
        // Just two digits are taken, so "%231" gives # and then a plain 1.
        name += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
        // Steps over the two digits; the loop's own increment steps over the percent sign.
        i += 2;
      } else {
        name += link[i];
      }
    }
    names.push_back(name);
  }
  return names;
}

bool found(const std::string& text, std::string_view what) {
  return text.find(what) != std::string::npos;
}

TEST(StudyIndex, ThreeFilesOfTwoStationsGiveAnIndexLinkingEveryPage) {
  TempDir dir;
  writeStudy(dir);
  // The folder is not made beforehand, so the run has to make it. Status 1 comes from a.dat and
  // b.dat, which have quarters below 90, though c #1.dat is fit.
  const RunResult run = runCheck({"--html", "pages", "a.dat", "b.dat", "c #1.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, "");
  // Writing pages must not change the report, so a second run without --html gives the expected
  // text.
  EXPECT_EQ(run.standardOutput,
            runCheck({"a.dat", "b.dat", "c #1.dat"}, {}, dir.path()).standardOutput);
  // Comparing the whole set also catches a scratch file left behind in the folder.
  EXPECT_EQ(namesIn(dir.file("pages")),
            (std::set<std::string>{"a.html", "b.html", "c #1.html", "index.html"}));

  const std::string index = readFile(dir.file("pages/index.html"));
  EXPECT_TRUE(index.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
                                "charset=\"utf-8\">\n<title>talven-check: a study of 3 "
                                "files</title>\n<style>\n"))
      << index.substr(0, 300);
  EXPECT_EQ(index.find("<script"), std::string::npos);
  // clang-format off
  const std::string body =
      "<body>\n"
      "<h1>talven-check: a study of 3 files</h1>\n"
      "<h2>Files</h2>\n"
      "<table class=\"files\">\n"
      "<tr><th>file</th><th>station</th><th>period</th><th>verdict</th><th>SHA-256</th></tr>\n"
      "<tr><td><a href=\"a.html\">a.dat</a></td><td>14735</td><td>1989-01-01 to 1989-06-30</td>"
      "<td class=\"unfit\">unfit: expands cleanly; in sequence; below 90: 1989 Q2; "
      "no four consecutive quarters meet 90</td>"
      "<td><code>" + sha256Of(firstHalf()) + "</code></td></tr>\n"
      "<tr><td><a href=\"b.html\">b.dat</a></td><td>14735</td><td>1989-07-01 to 1989-12-31</td>"
      "<td class=\"unfit\">unfit: expands cleanly; in sequence; below 90: 1989 Q3, 1989 Q4; "
      "no four consecutive quarters meet 90</td>"
      "<td><code>" + sha256Of(secondHalf()) + "</code></td></tr>\n"
      "<tr><td><a href=\"c%20%231.html\">c #1.dat</a></td><td>23183</td>"
      "<td>1989-01-01 to 1989-03-31</td>"
      "<td class=\"fit\">fit: expands cleanly; in sequence; every quarter meets 90; "
      "no four consecutive quarters meet 90</td>"
      "<td><code>" + sha256Of(otherStation()) + "</code></td></tr>\n"
      "</table>\n"
      "<h2>Joint recovery by calendar quarter</h2>\n"
      "<p>A row a station, a cell a file's quarter: the per cent of its hours valid for the joint "
      "figure (wind direction, wind speed, ceiling and cloud cover), a link to the file's page; a "
      "temperature below the threshold is named beside it.</p>\n"
      "<p class=\"legend\">threshold 90: <span class=\"meets\">meets 90</span> "
      "<span class=\"short\">below 90, at least 80</span> <span class=\"far\">below 80</span></p>\n"
      "<table class=\"grid\">\n"
      "<tr><th>station</th><th>1989 Q1</th><th>1989 Q2</th><th>1989 Q3</th><th>1989 Q4</th></tr>\n"
      "<tr><th>14735</th>"
      "<td><a class=\"meets\" href=\"a.html\" title=\"a.dat, 1989 Q1\">100.0</a></td>"
      "<td><a class=\"meets\" href=\"a.html\" title=\"a.dat, 1989 Q2\">100.0 (below: temp)</a></td>"
      "<td><a class=\"short\" href=\"b.html\" title=\"b.dat, 1989 Q3\">87.5</a></td>"
      "<td><a class=\"far\" href=\"b.html\" title=\"b.dat, 1989 Q4\">50.0</a></td></tr>\n"
      "<tr><th>23183</th>"
      "<td><a class=\"meets\" href=\"c%20%231.html\" title=\"c #1.dat, 1989 Q1\">100.0</a></td>"
      "<td></td><td></td><td></td></tr>\n"
      "</table>\n"
      "<p>talven-check " + std::string(talvenVersion) +
          ", made 2027-01-04T16:40:00Z (SOURCE_DATE_EPOCH)</p>\n"
      "</body>\n"
      "</html>\n";
  // clang-format on
  EXPECT_EQ(escapeBytes(index.substr(index.find("<body>"))), escapeBytes(body));

  // Every link is a page the run wrote, and every page is linked.
  std::set<std::string> linked;
  // The grid links a page once a quarter, so a.html comes up three times: once in the table of
  // files and twice in the grid. The set folds these together.
  for (const std::string& name : linkedNames(index)) {
    EXPECT_TRUE(testing::fileExists(dir.file("pages/" + name))) << name;
    linked.insert(name);
  }
  EXPECT_EQ(linked, (std::set<std::string>{"a.html", "b.html", "c #1.html"}));
  // Shows that the escaped link leads to the page of the right input, not merely to a file of that
  // name.
  EXPECT_TRUE(
      found(readFile(dir.file("pages/c #1.html")), "<title>talven-check: c #1.dat</title>"));

  // The skip returns from the test, so this part has to stay last: the checks above have run by
  // then.
  if (std::system("xmllint --version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no xmllint: the index is not parsed (apt-get install libxml2-utils)";
  }
  const std::string messages = dir.file("xmllint.txt");
  // The paths are in single quotes for the shell, and the parser's messages go to a file so that
  // they can be compared as well as the status.
  EXPECT_EQ(std::system(("xmllint --html --noout '" + dir.file("pages/index.html") + "' 2>'" +
                         messages + "'")
                            .c_str()),
            0);
  EXPECT_EQ(readFile(messages), "");
}

struct IndexCase {
  std::string what;
  std::vector<std::string> arguments;  // before the inputs
  std::vector<std::string> inputs;
  int exitStatus;
  std::string standardError;
  std::vector<std::string> parts;  // each in the index
};

TEST(StudyIndex, ShowsEveryFileTheRunNamesInTheRunsOwnFigures) {
  const std::string a = "<a href=\"a.html\">a.dat</a>";
  // The expected figures follow from the fixtures. December has 744 hours with every second cover
  // blank, hence 372 valid. At 92.5 the lower class ends at 82.5, so 87.5 is still "short". At 5,
  // ten points less would be under zero, so the legend has no "far" class, and with every figure
  // at 50 or more the status is 0.
  const std::vector<IndexCase> cases = {
      {"a file named twice shares its cells; one not read has a row and no link",
       {},
       {"a.dat", "missing.dat", "a.dat"},
       2,
       "talven-check: missing.dat: No such file or directory\n",
       {"<tr><td>missing.dat</td><td></td><td></td><td class=\"unfit\">not checked: the run's "
        "messages say why</td><td></td></tr>\n",
        "<tr><td><a href=\"a-2.html\">a.dat</a></td>",
        "<td><a class=\"meets\" href=\"a.html\" title=\"a.dat, 1989 Q1\">100.0</a>"
        "<a class=\"meets\" href=\"a-2.html\" title=\"a.dat, 1989 Q1\">100.0</a></td>",
        "<title>talven-check: a study of 3 files</title>"}},
      {"months and valid hours, as the pages give them",
       {"--monthly", "--counts"},
       {"a.dat", "b.dat"},
       1,
       "",
       {"<h2>Joint recovery by month</h2>\n",
        "<tr><th>station</th><th>1989-01</th><th>1989-02</th>",
        "<td><a class=\"far\" href=\"b.html\" title=\"b.dat, 1989-12\">372</a></td></tr>\n",
        "a cell a file's month: its hours valid for the joint figure"}},
      {"a name of markup's own characters, escaped and in its link as %XX",
       {},
       {"a.dat", "<&\"'>.dat"},
       1,
       "",
       {"<tr><td><a href=\"%3C%26%22%27%3E.html\">&lt;&amp;&quot;&apos;&gt;.dat</a></td>",
        "<a class=\"meets\" href=\"%3C%26%22%27%3E.html\" "
        "title=\"&lt;&amp;&quot;&apos;&gt;.dat, 1989 Q1\">100.0</a>"}},
      {"a threshold with decimals",
       {"--threshold", "92.5"},
       {"a.dat", "b.dat"},
       1,
       "",
       {"<span class=\"short\">below 92.5, at least 82.5</span> <span class=\"far\">below "
        "82.5</span></p>\n",
        "<a class=\"short\" href=\"b.html\" title=\"b.dat, 1989 Q3\">87.5</a>"}},
      {"a threshold no figure can be far below",
       {"--threshold", "5"},
       {"a.dat", "b.dat"},
       0,
       "",
       {"<span class=\"meets\">meets 5</span> <span class=\"short\">below 5</span></p>\n",
        "<td class=\"fit\">fit: expands cleanly; in sequence; every quarter meets 5; no four "
        "consecutive quarters meet 5</td>"}},
  };
  for (const IndexCase& test : cases) {
    SCOPED_TRACE(test.what);
    // A new folder for each case keeps pages of an earlier case from satisfying the link check.
    TempDir dir;
    writeStudy(dir);
    writeFile(dir.file("<&\"'>.dat"), otherStation());
    std::vector<std::string> arguments = test.arguments;
    arguments.insert(arguments.end(), {"--html", "pages"});
    arguments.insert(arguments.end(), test.inputs.begin(), test.inputs.end());
    const RunResult run = runCheck(arguments, {}, dir.path());
    EXPECT_EQ(run.exitStatus, test.exitStatus);
    EXPECT_EQ(run.standardError, test.standardError);
    // The index is read even where the status is 2, since an input that cannot be read must not
    // stop it from being written.
    const std::string index = readFile(dir.file("pages/index.html"));
    for (const std::string& part : test.parts) EXPECT_TRUE(found(index, part)) << part;
    // An input that was not read has no page, so a link given to it by mistake would fail here.
    for (const std::string& name : linkedNames(index)) {
      EXPECT_TRUE(testing::fileExists(dir.file("pages/" + name))) << name;
    }
  }
}

struct RefusedIndex {
  std::string what;
  std::vector<std::string> arguments;
  std::string message;
};

// Nothing is read or written: no report, no folder made.
TEST(StudyIndex, APlanInWhichAPageIsTheIndexIsRefusedBeforeAnythingIsWritten) {
  // A page takes its input's name without folder or extension, so sub/Index.txt would become
  // Index.html. That differs from index.html in case alone, and would be the same file on a file
  // system that ignores case. The last case has no input to rename, so its message gives no such
  // advice.
  const std::vector<RefusedIndex> cases = {
      {"an input named index",
       {"--html", "pages", "a.dat", "index.dat"},
       "talven-check: pages/index.html: would be the page of index.dat and the index of the "
       "pages too; rename that file or give --no-index\n"},
      {"letter case ignored, every such page named",
       {"--html", "pages", "INDEX.dat", "a.dat", "sub/Index.txt"},
       "talven-check: pages/INDEX.html: would be the page of INDEX.dat and the index of the "
       "pages too; rename that file or give --no-index\n"
       "talven-check: pages/Index.html: would be the page of sub/Index.txt and the index of the "
       "pages too; rename that file or give --no-index\n"},
      {"another of the run's files",
       {"--findings", "pages/index.html", "--html", "pages", "a.dat", "b.dat"},
       "talven-check: pages/index.html: is another output file\n"},
  };
  for (const RefusedIndex& refused : cases) {
    SCOPED_TRACE(refused.what);
    TempDir dir;
    writeStudy(dir);
    writeFile(dir.file("index.dat"), otherStation());
    writeFile(dir.file("INDEX.dat"), otherStation());
    fs::create_directory(dir.file("sub"));
    writeFile(dir.file("sub/Index.txt"), otherStation());
    // Taken after the inputs are in place, so that a new name, such as the folder pages, shows as
    // a difference.
    const std::set<std::string> before = namesIn(dir.path());
    const RunResult run = runCheck(refused.arguments, {}, dir.path());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, refused.message);
    EXPECT_EQ(namesIn(dir.path()), before);
  }
}

TEST(StudyIndex, NoIndexForOneFileNorWithNoIndexWhereAnInputMayThenBeIndex) {
  TempDir dir;
  writeStudy(dir);
  writeFile(dir.file("index.dat"), otherStation());
  // With one input --html can also name the page itself, as out.html does in the substitution
  // tests. Making the folder first settles that "one" is a folder.
  fs::create_directory(dir.file("one"));
  const RunResult one = runCheck({"--html", "one", "a.dat"}, {}, dir.path());
  EXPECT_EQ(one.exitStatus, 1);
  EXPECT_EQ(namesIn(dir.file("one")), std::set<std::string>{"a.html"});
  const RunResult none =
      runCheck({"--no-index", "--html", "pages", "a.dat", "index.dat"}, {}, dir.path());
  EXPECT_EQ(none.exitStatus, 1);
  EXPECT_EQ(none.standardError, "");
  // The names alone cannot tell an index from the page of index.dat; the title checked next does.
  EXPECT_EQ(namesIn(dir.file("pages")), (std::set<std::string>{"a.html", "index.html"}));
  EXPECT_TRUE(
      found(readFile(dir.file("pages/index.html")), "<title>talven-check: index.dat</title>"));
}

// The index is one of the set: one that cannot be written leaves every
// earlier page as it was.
TEST(StudyIndex, AnIndexThatCannotBeWrittenLeavesTheEarlierPages) {
  TempDir dir;
  writeStudy(dir);
  // A folder standing at the index's path makes writing it fail, whatever the permissions of the
  // user who runs the test.
  fs::create_directories(dir.file("pages/index.html"));
  writeFile(dir.file("pages/a.html"), "earlier");
  const RunResult run = runCheck({"--html", "pages", "a.dat", "b.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError, "talven-check: pages/index.html: Is a directory\n");
  // Had pages been put in place one by one, a.html would be new by the time the index failed.
  EXPECT_EQ(readFile(dir.file("pages/a.html")), "earlier");
  // No b.html and no scratch file: the failed run adds nothing to the folder.
  EXPECT_EQ(namesIn(dir.file("pages")), (std::set<std::string>{"a.html", "index.html"}));
}

}  // namespace
}  // namespace talven
