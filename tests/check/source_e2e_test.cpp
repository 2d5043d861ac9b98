// A card file held to the 28-column file it came from (--source OBS): the
// report names OBS and its SHA-256 under the verdict and lists the first
// differences, the page shows the same; refused where it cannot pair one
// card file with one observation file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "check/page_lint.h"
#include "core/sha256.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::expandedCards;
using testing::expectRun;
using testing::hourlyLines;
using testing::observationLine;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text) {
  Lines lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Puts back the CR LF that linesOf took off, after the last line too, so lines left unchanged come
// out as the bytes they were cut from.
std::string textOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The digest a report should name, worked out from the bytes the test itself holds rather than
// read back from the report.
std::string sha256Of(const std::string& bytes) {
  Sha256 hash;
  hash.add(bytes);
  return hash.finishAsHex();
}

// The report of the cards alone with `block` under its verdict line.
std::string withUnderVerdict(std::string report, const std::string& block) {
  // Only the first verdict in the report gets the block, so a report on several card files has to
  // be cut into one piece per file first. The 2 steps over the verdict line's CR LF, and the block
  // must bring its own line ends.
  const std::size_t verdict = report.find("verdict: ");
  report.insert(report.find("\r\n", verdict) + 2, block);
  return report;
}

// The words the report uses for a comparison that found differences. The total is passed in and
// not summed here: a caller gives the sum of the five counts, as in 4 = 0 + 2 + 2 + 0 + 0 for two
// cards moved to another station. One difference takes the singular.
std::string differing(int differences, int stops, int noCard, int noObservation, int outOfOrder,
                      int fields) {
  return std::to_string(differences) + (differences == 1 ? " difference" : " differences") +
         " (lines the expansion stops on: " + std::to_string(stops) +
         ", observations with no card: " + std::to_string(noCard) +
         ", cards with no observation: " + std::to_string(noObservation) +
         ", cards out of the observations' sequence: " + std::to_string(outOfOrder) +
         ", fields: " + std::to_string(fields) + ")";
}

// A complete quarter, fit on its own: where the changed cards are fit too,
// the exit status tells the comparison alone.
TEST(Source, CardsAreHeldToTheExpansionOfEachObservationOfTheirHour) {
  // A case edits a copy of good cards through `change`; `counts` ends the summary line and
  // `listed` is the text right after it, line ends included. An empty `listed` means that nothing
  // follows the summary.
  const struct {
    const char* name;
    std::function<void(Lines&)> change;
    std::string counts;  // after "2160 observation lines; "
    std::string listed;
    int exitStatus;
  } cases[] = {
      {"the cards talven wrote", [](Lines&) {},
       "the same hours in the same sequence, every field alike", "", 0},
      {"one field differs", [](Lines& cards) { cards[4][48] = '6'; }, differing(1, 0, 0, 0, 0, 1),
       "  card line 5 (observation line 5), 14735 1989-01-01 04: temperature: the card ' 46', "
       "the expansion ' 45'\r\n",
       1},
      {"an hour missing", [](Lines& cards) { cards.erase(cards.begin() + 2); },
       differing(1, 0, 1, 0, 0, 0),
       "  observation line 3, 14735 1989-01-01 02: no card of this hour\r\n", 1},
      {"out of order", [](Lines& cards) { std::swap(cards[6], cards[7]); },
       differing(1, 0, 0, 0, 1, 0),
       "  card line 8, 14735 1989-01-01 06 (observation line 7): after card line 7, the card of "
       "observation line 8\r\n",
       1},
      {"a repeated hour", [](Lines& cards) { cards.insert(cards.begin() + 10, cards[9]); },
       differing(1, 0, 0, 1, 0, 0),
       "  card line 11, 14735 1989-01-01 09: no observation of this hour\r\n", 1},
      {"three hours missing",
       [](Lines& cards) { cards.erase(cards.begin() + 2, cards.begin() + 5); },
       differing(3, 0, 3, 0, 0, 0),
       "  observation lines 3-5, 14735 1989-01-01 02 to 14735 1989-01-01 04: no card of these 3 "
       "hours\r\n",
       1},
      {"another station's cards",
       [](Lines& cards) {
         // Character 4 is the last digit of the station number, so 14735 becomes 14736 on the last
         // two cards. Both hours then count twice, as cards with no observation and as
         // observations with no card: 2 + 2 = 4 differences, listed as two ranges.
         cards[cards.size() - 2][4] = '6';
         cards.back()[4] = '6';
       },
       differing(4, 0, 2, 2, 0, 0),
       "  card lines 2159-2160, 14736 1989-03-31 22 to 14736 1989-03-31 23: no observation of "
       "these 2 hours\r\n"
       "  observation lines 2159-2160, 14735 1989-03-31 22 to 14735 1989-03-31 23: no card of "
       "these 2 hours\r\n",
       1},
      {"the first ten of twelve",
       [](Lines& cards) {
         for (int line = 0; line < 12; ++line) cards[static_cast<std::size_t>(line)][41] = '3';
       },
       differing(12, 0, 0, 0, 0, 12),
       [] {
         std::string listed;
         for (int line = 1; line <= 10; ++line) {
           listed += "  card line " + std::to_string(line) + " (observation line " +
                     std::to_string(line) + "), 14735 1989-01-01 0" + std::to_string(line - 1) +
                     ": wind speed: the card '13', the expansion '12'\r\n";
         }
         return listed + "  and 2 more\r\n";
       }(),
       1},
  };
  // One directory serves all the cases: obs.dat stays as it is, and cards.cd144 is written anew
  // for each.
  TempDir dir;
  // The end day is left out: January to March 1989 is 31 + 28 + 31 = 90 days, or 2160 hourly
  // lines.
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1));
  // The expansion also leaves obs.dat in the directory, which the runs below name as the source.
  const Lines cards = linesOf(expandedCards(dir, observations));
  ASSERT_EQ(cards.size(), 2160u);
  const std::string source = "source obs.dat, SHA-256 " + sha256Of(observations) + "\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one case's change does not carry over into the next.
    Lines changed = cards;
    c.change(changed);
    writeFile(dir.file("cards.cd144"), textOf(changed));
    // The same cards checked without --source give the rest of the expected report. The test thus
    // fixes only the added block, and also shows that the option changes nothing else in the
    // report.
    const RunResult alone = runCheck({"cards.cd144"}, {}, dir.path());
    // The card count follows the change, 2159 with an hour missing and 2161 with one repeated,
    // while the observations stay at 2160.
    const std::string summary =
        "cards against the expansion of obs.dat: " + std::to_string(changed.size()) +
        " cards, 2160 observation lines; " + c.counts + "\r\n";
    expectRun(runCheck({"--source", "obs.dat", "cards.cd144"}, {}, dir.path()),
              withUnderVerdict(alone.standardOutput, source + summary + c.listed), "",
              c.exitStatus);
  }
}

// Every value a card can carry, as the expansion codes it: overpunched
// speeds, negative temperatures, covers derived from the ceiling, comma
// fields, blank lines.
TEST(Source, TalvensOwnCardsOfEveryKindOfValueAreTheExpansionOfTheirObservations) {
  std::string five = testing::fiveYearFile();
  // The expansion stops on a field such as 1A2, and its line would then be a difference. The
  // replacement is also three characters long, so the columns after it keep their places.
  five.replace(five.find("1A2"), 3, " 12");
  const std::string fixtures = std::string(TALVEN_FIXTURES);
  // The last entry is built here: two records of comma fields and of packed or negative values, at
  // hours 00 and 02, with a blank line between them.
  const std::vector<std::string> files = {
      five,
      readFile(fixtures + "/../../examples/sample.dat"),
      readFile(fixtures + "/edit/all_missing.dat"),
      readFile(fixtures + "/edit/out_of_range.dat"),
      readFile(fixtures + "/edit/starred_by_ceiling.dat"),
      readFile(fixtures + "/edit/starred_by_total.dat"),
      observationLine(14735, 89, 1, 1, 0, "100,27,-5,-12,8,") + "\r\n\r\n" +
          observationLine(14735, 89, 1, 1, 2, "---00150-99 - 9") + "\r\n"};
  for (const std::string& observations : files) {
    // A new directory for each file, so that obs.dat and obs.cd144 belong to the observations
    // under test.
    TempDir dir;
    const Lines cards = linesOf(expandedCards(dir, observations));
    const RunResult run = runCheck({"--source", "obs.dat", "obs.cd144"}, {}, dir.path());
    // The number of cards stands in both places, so an observation line without its card would
    // fail here as well. Only the summary line is looked for: the exit status and the other
    // findings on these unusual values are left out of this test.
    EXPECT_NE(run.standardOutput.find(
                  "cards against the expansion of obs.dat: " + std::to_string(cards.size()) +
                  " cards, " + std::to_string(cards.size()) +
                  " observation lines; the same hours in the same sequence, "
                  "every field alike\r\n"),
              std::string::npos)
        << run.standardOutput.substr(run.standardOutput.find("cards against"), 400);
  }
}

// Card files as convert-all writes them, NAME.cd144 of NAME.dat: a folder
// as OBS pairs each with its own observations.
TEST(Source, AFolderPairsEachCardFileWithTheObservationsOfItsName) {
  TempDir dir;
  const std::string first = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1));
  const std::string second = hourlyLines(14735, dayOf(1990, 1, 1), dayOf(1990, 4, 1));
  // Both expansions work in the same directory, so the texts they return are kept and written out
  // below under the names that pair.
  const std::string firstCards = expandedCards(dir, first);
  Lines secondCards = linesOf(expandedCards(dir, second));
  // Drops the card of 1990-03-31 23, the last hour, so that b differs from its observations while
  // a does not. Had the files been paired the wrong way round, neither result would come out.
  secondCards.pop_back();
  std::filesystem::create_directory(dir.file("study"));
  std::filesystem::create_directory(dir.file("cards"));
  writeFile(dir.file("study/a.dat"), first);
  writeFile(dir.file("study/b.dat"), second);
  writeFile(dir.file("cards/a.cd144"), firstCards);
  writeFile(dir.file("cards/b.cd144"), textOf(secondCards));
  const RunResult alone = runCheck({"cards/a.cd144", "cards/b.cd144"}, {}, dir.path());
  // The 2 leaves the CR LF with the first file's part and starts the second part at its "file"
  // line. Each part then holds a verdict of its own for withUnderVerdict to find.
  const std::size_t split = alone.standardOutput.find("\r\nfile cards/b.cd144") + 2;
  const std::string held =
      withUnderVerdict(alone.standardOutput.substr(0, split),
                       "source study/a.dat, SHA-256 " + sha256Of(first) +
                           "\r\ncards against the expansion of study/a.dat: 2160 cards, 2160 "
                           "observation lines; the same hours in the same sequence, every field "
                           "alike\r\n") +
      withUnderVerdict(alone.standardOutput.substr(split),
                       "source study/b.dat, SHA-256 " + sha256Of(second) +
                           "\r\ncards against the expansion of study/b.dat: 2159 cards, 2160 "
                           "observation lines; " +
                           differing(1, 0, 1, 0, 0, 0) +
                           "\r\n  observation line 2160, 14735 1990-03-31 23: no card of this "
                           "hour\r\n");
  // One card file that differs is enough for exit status 1, though the other agrees in every
  // field.
  expectRun(runCheck({"--source", "study", "cards/a.cd144", "cards/b.cd144"}, {}, dir.path()), held,
            "", 1);
}

// Standard input may carry the cards as long as the source is a named file. This run also gives
// the option in its joined form, --source=obs.dat, where the other tests pass two words.
TEST(Source, CardsOnStandardInputAreHeldToAFile) {
  TempDir dir;
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 4, 1));
  const std::string cards = expandedCards(dir, observations);
  const RunResult alone = runCheck({"-"}, cards, dir.path());
  expectRun(runCheck({"--source=obs.dat", "-"}, cards, dir.path()),
            withUnderVerdict(alone.standardOutput,
                             "source obs.dat, SHA-256 " + sha256Of(observations) +
                                 "\r\ncards against the expansion of obs.dat: 2160 cards, 2160 "
                                 "observation lines; the same hours in the same sequence, every "
                                 "field alike\r\n"),
            "", 0);
}

TEST(Source, ThePageNamesTheFileItsDigestAndTheDifferences) {
  TempDir dir;
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2));
  Lines cards = linesOf(expandedCards(dir, observations));
  std::swap(cards[6], cards[7]);
  writeFile(dir.file("cards.cd144"), textOf(cards));
  ASSERT_EQ(runCheck({"--html", "page.html", "--source", "obs.dat", "cards.cd144"}, {}, dir.path())
                .exitStatus,
            1);
  const std::string page = readFile(dir.file("page.html"));
  const std::size_t start = page.find("<h2>The 28-column file the cards came from</h2>");
  ASSERT_NE(start, std::string::npos);
  // The whole section up to the next heading is compared, so an extra row or list entry fails too.
  // The summary is the report's own sentence, with its apostrophe escaped for the page.
  EXPECT_EQ(
      page.substr(start, page.find("<h2>Completeness") - start),
      "<h2>The 28-column file the cards came from</h2>\n<table class=\"facts\">\n"
      "<tr><th>file</th><td>obs.dat</td></tr>\n<tr><th>SHA-256</th><td><code>" +
          sha256Of(observations) +
          "</code></td></tr>\n</table>\n<p class=\"source\">cards against the expansion of "
          "obs.dat: 24 cards, 24 observation lines; 1 difference (lines the expansion stops on: "
          "0, observations with no card: 0, cards with no observation: 0, cards out of the "
          "observations&apos; sequence: 1, fields: 0)</p>\n<ul class=\"source\">\n<li>card line "
          "8, 14735 1989-01-01 06 (observation line 7): after card line 7, the card of "
          "observation line 8</li>\n</ul>\n");
  // The page's list of options must also show the source, marked as given on the command line.
  EXPECT_NE(page.find("<tr><td>--source</td><td>obs.dat</td><td>given</td></tr>"),
            std::string::npos);
  // The parser's check runs only where xmllint is installed; the comparisons above do not depend
  // on it.
  if (testing::xmllintInstalled()) {
    EXPECT_EQ(testing::htmlParserComplaints(dir.file("page.html")), "");
  }
}

// An observation line the expansion stops on is a difference of its own,
// and its hour has no card.
TEST(Source, AnObservationTheExpansionStopsOnIsADifference) {
  TempDir dir;
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2));
  // The cards are made while the observations are still good, so all 24 exist. Only afterwards is
  // obs.dat overwritten with the faulty text.
  writeFile(dir.file("cards.cd144"), expandedCards(dir, observations));
  std::string faulty = observations;
  // A record is 28 characters and CR LF, 30 bytes, so the third line starts at offset 60. Adding
  // 18 reaches its column 19, and the three characters fill columns 19-21, the ones the message
  // names.
  faulty.replace(30 * 2 + 18, 3, "1A2");
  writeFile(dir.file("obs.dat"), faulty);
  const RunResult run = runCheck({"--source", "obs.dat", "cards.cd144"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  const std::size_t start = run.standardOutput.find("cards against");
  // The stopped line is counted once as a stop and not again as an observation with no card; its
  // card is the second difference. It still counts among the 24 observation lines, and the lines
  // after it are compared as usual.
  EXPECT_EQ(run.standardOutput.substr(start, run.standardOutput.find("\r\n\r\n", start) - start),
            "cards against the expansion of obs.dat: 24 cards, 24 observation lines; " +
                differing(2, 1, 0, 1, 0, 0) +
                "\r\n  observation line 3: the expansion stops here: F6101 INVALID CHARACTER IN "
                "INTEGER FIELD, LINE 3, COLUMNS 19-21: '1A2'\r\n  card line 3, 14735 1989-01-01 "
                "02: no observation of this hour");
}

// A refusal gives exit status 2, one message and no report at all. The cases cover options that
// cannot go together, files of the wrong kind, a missing file and an output that would replace an
// input.
TEST(Source, IsRefusedWhereItPairsNoCardFileWithItsObservations) {
  TempDir dir;
  const std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2));
  writeFile(dir.file("cards.cd144"), expandedCards(dir, observations));
  // Opens the messages about how the option is used; those about a particular file name that file
  // instead.
  const std::string lead = "talven-check: --source: ";
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"--source", "obs.dat", "cards.cd144", "obs.cd144"},
       lead + "'obs.dat' is no folder: for several card files it names the folder of their "
              "observations, NAME.dat for each NAME.cd144\n"},
      {{"--source", "-", "cards.cd144", "obs.cd144"},
       lead + "standard input holds the observations of one card file; give one input\n"},
      {{"--source", ".", "cards.cd144", "-"},
       lead + "standard input has no name by which to find its observations in .\n"},
      {{"--source", "obs.dat", "--observations", "cards.cd144"},
       lead + "compares card images with their observations; --observations reads the input as "
              "observations\n"},
      {{"--source", "obs.dat", "--csv", "cards.cd144"},
       lead + "the comparison is in the report and the page: --csv shows neither without --html\n"},
      {{"--source", "-", "-"},
       lead + "the observations and the cards cannot both be standard input\n"},
      {{"--source=", "cards.cd144"},
       lead + "its value (OBS) is empty\nRun talven-check --help for the options.\n"},
      {{"--source", "obs.dat", "obs.dat"},
       "talven-check: obs.dat: is read as 28-column observations: --source compares card images "
       "with the observations they came from (--cards reads it as cards)\n"},
      {{"--source", "obs.cd144", "cards.cd144"},
       "talven-check: obs.cd144: holds card images: --source names the 28-column file the cards "
       "were expanded from\n"},
      {{"--source", "none.dat", "cards.cd144"},
       "talven-check: none.dat: No such file or directory\n"},
      {{"--source", "obs.dat", "--html", "obs.dat", "cards.cd144"},
       "talven-check: obs.dat: is an input file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.back());
    expectRun(runCheck(c.words, {}, dir.path()), "", c.message, 2);
  }
  // The last case names obs.dat as the page to write, so the observations must still be there
  // unchanged after the refusals.
  EXPECT_EQ(readFile(dir.file("obs.dat")), observations);
}

}  // namespace
}  // namespace talven
