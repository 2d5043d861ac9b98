// What made a page: the program, the time made (the clock's, or the one
// SOURCE_DATE_EPOCH fixes, which makes the page again byte for byte), every
// option in force as given or as its default, and the command's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::checkRunOptions;
using testing::dayOf;
using testing::fileExists;
using testing::hourlyLines;
using testing::readFile;
using testing::runCheck;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// The page's last section, from its heading to the end.
std::string madeSection(const std::string& page) {
  // If the heading is missing, find gives npos and substr throws, so the test fails here rather
  // than on a comparison of the wrong text.
  return page.substr(page.find("<h2>What made the page</h2>"));
}

// The text runs on to the closing html tag, so comparing it with madeSection also proves that
// nothing follows this section. It escapes nothing: time, rows and command must be passed as the
// markup the page holds.
std::string madeSectionOf(const std::string& time, const std::string& rows,
                          const std::string& command) {
  return "<h2>What made the page</h2>\n<table class=\"facts\">\n<tr><th>program</th><td>"
         "talven-check " +
         std::string(talvenVersion) + "</td></tr>\n<tr><th>made</th><td>" + time +
         "</td></tr>\n</table>\n<table class=\"options\">\n"
         "<tr><th>option</th><th>in force</th><th>given</th></tr>\n" +
         rows + "</table>\n<p>command: <code>" + command + "</code></p>\n</body>\n</html>\n";
}

// The value goes in as markup, so an apostrophe in it has to be written &apos; by the caller.
std::string row(const std::string& option, const std::string& value, bool given) {
  return "<tr><td>" + option + "</td><td>" + value + "</td><td>" + (given ? "given" : "default") +
         "</td></tr>\n";
}

TEST(PageMade, ThePageGivesEveryOptionInForceAndTheCommandAndIsMadeAgainByteForByte) {
  const std::string quarters = "the quarters from the station&apos;s first record to its last";
  const std::string firstTen = "the first 10 entries in the report, every entry on the page";
  // The third case gives --threshold its default value of 90 and still expects the row to say
  // given: the last column tells whether the option was on the command line, not whether its value
  // differs from the default.
  const struct {
    const char* name;
    // The arguments as the program gets them, without its own name and without shell quoting.
    std::vector<std::string> words;
    // The rows stand in the page's fixed order, whatever the order of the words: in the third case
    // --threshold comes after --html and is still the first row.
    std::string rows;
    // The words as the page shows them: quoted where a shell would need it, and then escaped for
    // HTML. Forms such as --station=14735 and a lone -- are kept as typed.
    std::string command;
  } cases[] = {
      {"defaults",
       {"--html", "page.html", "obs.dat"},
       row("--threshold", "90 per cent", false) +
           row("--station", "the station with the most records", false) +
           row("--years", quarters, false) + row("--monthly", "calendar quarters", false) +
           row("--counts", "per cent of the hours", false) +
           row("--cards, --observations", "as most of its first 100 lines look", false) +
           row("--all", firstTen, false) + row("--sectors", "12", false) +
           row("--source", "none", false),
       "talven-check --html page.html obs.dat"},
      {"every option given",
       {"--threshold=75.5", "--station=14735", "--years", "1989-1990", "--monthly", "--counts",
        "--observations", "--all", "--sectors", "36", "--html", "page.html", "--", "obs.dat"},
       row("--threshold", "75.5 per cent", true) + row("--station", "14735", true) +
           row("--years", "1989-1990", true) + row("--monthly", "months", true) +
           row("--counts", "valid hours", true) +
           row("--cards, --observations", "as 28-column observations", true) +
           row("--all", "every entry in the report", true) + row("--sectors", "36", true) +
           row("--source", "none", false),
       "talven-check --threshold=75.5 --station=14735 --years 1989-1990 --monthly --counts "
       "--observations --all --sectors 36 --html page.html -- obs.dat"},
      {"words a shell would read are quoted, a control byte as \\xNN",
       {"--html", "my page.html", "--threshold", "90", "it's <1>\t.dat"},
       row("--threshold", "90 per cent", true) +
           row("--station", "the station with the most records", false) +
           row("--years", quarters, false) + row("--monthly", "calendar quarters", false) +
           row("--counts", "per cent of the hours", false) +
           row("--cards, --observations", "as most of its first 100 lines look", false) +
           row("--all", firstTen, false) + row("--sectors", "12", false) +
           row("--source", "none", false),
       "talven-check --html &quot;my page.html&quot; --threshold 90 "
       "&quot;it&apos;s &lt;1&gt;\\x09.dat&quot;"},
  };
  // January alone is 744 of the first quarter's 2,160 hours, about 34 per cent. The runs below
  // expect status 1, where the full quarter used in the last test gives 0.
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 2, 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir.file("obs.dat"), observations);
    // Both names are written for every case, so its words may use either. This one has an
    // apostrophe, a blank, angle brackets and a tab, which between them need shell quoting, HTML
    // escaping and the \x09 form.
    writeFile(dir.file("it's <1>\t.dat"), observations);
    // The page's name is the word after --html, so every case must give the two as separate words.
    // With --html=page.html, find would return the end of the list and the step past it would be
    // undefined.
    const std::string page = *(std::find(c.words.begin(), c.words.end(), "--html") + 1);
    ASSERT_EQ(runCheck(c.words, {}, dir.path()).exitStatus, 1);
    const std::string first = readFile(dir.file(page));
    // The time expected is the fixed one of the test support, named with its source, so the
    // comparison does not depend on when the test runs.
    EXPECT_EQ(madeSection(first),
              madeSectionOf(std::string(testing::pageTimeText) + " (SOURCE_DATE_EPOCH)", c.rows,
                            c.command));
    // The second run has the same words and folder and writes over the first page, which is why
    // that page was read into memory beforehand.
    ASSERT_EQ(runCheck(c.words, {}, dir.path()).exitStatus, 1);
    EXPECT_EQ(readFile(dir.file(page)), first);
  }
}

// Gives the page's form of a UTC time, such as 1989-01-01T00:00:00Z. With every part zero-padded,
// it is 20 characters long for a four-digit year, and comparing two such texts as strings compares
// them as times.
std::string utcText(std::time_t seconds) {
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

TEST(PageMade, WithoutSourceDateEpochThePageGivesTheClocksTime) {
  TempDir dir;
  writeFile(dir.file("obs.dat"), hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2)));
  RunOptions options = checkRunOptions({"--html", "page.html", "obs.dat"}, {}, dir.path());
  // This entry is the bare name with no equals sign, unlike the empty value tried in the next
  // test, which is refused.
  options.environment.emplace_back("SOURCE_DATE_EPOCH");
  // The clock is read before and after the run, so the page's time must lie between the two. Both
  // ends are allowed, because a run within one second gives three equal texts.
  const std::string before = utcText(std::time(nullptr));
  ASSERT_EQ(testing::runProgram(options).exitStatus, 1);
  const std::string after = utcText(std::time(nullptr));
  const std::string section = madeSection(readFile(dir.file("page.html")));
  const std::string lead = "<tr><th>made</th><td>";
  const std::size_t at = section.find(lead) + lead.size();
  // The time on the page is cut to the length of a text from utcText, so a longer form would show
  // up in the check of what follows it.
  const std::string made = section.substr(at, before.size());
  EXPECT_LE(before, made);
  EXPECT_LE(made, after);
  // The 24 characters are the note on the time's source with the cell's closing tag, so nothing
  // else can stand between the time and the end of the cell.
  EXPECT_EQ(section.substr(at + before.size(), 24), " (the system clock)</td>");
}

// A value that is no count of seconds is refused before anything is read
// or written, but only by a run that writes a page.
TEST(PageMade, AMalformedSourceDateEpochRefusesAPageAndLeavesTheOtherRunsAlone) {
  TempDir dir;
  // A full quarter, so that the run without a page ends with 0 and the status 2 below can come
  // only from the refused value.
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1));
  writeFile(dir.file("obs.dat"), observations);
  const RunResult plain = runCheck({"obs.dat"}, {}, dir.path());
  ASSERT_EQ(plain.exitStatus, 0);
  // In turn: empty, a letter after the digits, a sign, a leading blank, a fraction, and a count
  // one above the largest that the message allows.
  for (const std::string value : {"", "12x", "-1", " 5", "1.5", "253402300800"}) {
    SCOPED_TRACE("'" + value + "'");
    RunOptions page = checkRunOptions({"--html", "page.html", "obs.dat"}, {}, dir.path());
    page.environment.push_back("SOURCE_DATE_EPOCH=" + value);
    // Standard output must be empty as well, which shows that the refusal comes before any report
    // is printed.
    testing::expectRun(testing::runProgram(page), "",
                       "talven-check: SOURCE_DATE_EPOCH: '" + value +
                           "' is not a decimal count of seconds since 1970-01-01T00:00:00Z (0 to "
                           "253402300799); set it as `date +%s` gives it, or unset it for the "
                           "clock's time\n",
                       2);
    EXPECT_FALSE(fileExists(dir.file("page.html")));
    RunOptions report = checkRunOptions({"obs.dat"}, {}, dir.path());
    report.environment.push_back("SOURCE_DATE_EPOCH=" + value);
    // The same bad value without --html must give the plain run's output to the byte, with status
    // 0 and no warning.
    testing::expectRun(testing::runProgram(report), plain.standardOutput, "", 0);
  }
}

}  // namespace
}  // namespace talven
