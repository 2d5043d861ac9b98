// Card files as input: the reading chosen by the lines, the fields read by
// the card codes, and the round trip: talven's cards of a file give the
// same figures and findings as the file, but for the two differences a
// card cannot help.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "check/report_parts.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::csvRows;
using testing::dayOf;
using testing::escapeBytes;
using testing::expandedCards;
using testing::hourlyLines;
using testing::observationLine;
using testing::readFile;
using testing::reportNumber;
using testing::runCheck;
using testing::RunResult;
using testing::sequenceLists;
using testing::TempDir;
using testing::writeFile;

std::string fixture(const std::string& name) { return std::string(TALVEN_FIXTURES) + "/" + name; }

// The five-year file without its stop, the sample file and the fixtures
// of the edit option that expand whole (a blank line's card of zeros reads
// as an impossible date, which the file lists as a blank line): on
// talven's cards every figure but
// cloud, stab and joint is the file's, and those are higher by the opaque
// covers the expansion derives from the ceiling alone, which the file's
// report counts.
TEST(Cards, TalvensCardsGiveTheFilesFiguresButForTheDerivedCovers) {
  std::string five = testing::fiveYearFile();
  five.replace(five.find("1A2"), 3, " 12");
  std::vector<std::string> files = {five, readFile(fixture("../../examples/sample.dat"))};
  for (const char* name : {"plain_only", "starred_by_ceiling", "starred_by_total"}) {
    files.push_back(readFile(fixture("edit/" + std::string(name) + ".dat")));
  }
  for (const std::string& observations : files) {
    TempDir dir;
    writeFile(dir.file("obs.cd144"), expandedCards(dir, observations));
    const RunResult onFile = runCheck({"--csv", "--counts", "obs.dat"}, {}, dir.path());
    const RunResult onCards = runCheck({"--csv", "--counts", "obs.cd144"}, {}, dir.path());
    const auto fileRows = csvRows(onFile.standardOutput);
    const auto cardRows = csvRows(onCards.standardOutput);
    ASSERT_EQ(fileRows.size(), cardRows.size());
    ASSERT_GT(fileRows.size(), 1u);
    long cloudGained = 0;
    for (std::size_t row = 1; row < fileRows.size(); ++row) {
      for (std::size_t field = 1; field <= 8; ++field) {  // station to ceiling
        EXPECT_EQ(fileRows[row][field], cardRows[row][field]) << row << " " << field;
      }
      const long cloud = std::stol(cardRows[row][9]) - std::stol(fileRows[row][9]);
      EXPECT_GE(cloud, 0);
      EXPECT_GE(std::stol(cardRows[row][10]), std::stol(fileRows[row][10]));  // stab
      EXPECT_GE(std::stol(cardRows[row][11]), std::stol(fileRows[row][11]));  // joint
      cloudGained += cloud;
    }
    const RunResult fileReport = runCheck({"obs.dat"}, {}, dir.path());
    const RunResult cardReport = runCheck({"obs.cd144"}, {}, dir.path());
    EXPECT_EQ(std::to_string(cloudGained),
              reportNumber(fileReport.standardOutput,
                           "opaque covers the expansion derives from the ceiling: "));
    EXPECT_EQ(sequenceLists(fileReport.standardOutput), sequenceLists(cardReport.standardOutput));
    // Every field's stretches are the file's, the opaque cover's aside,
    // which the expansion derives where it can.
    runCheck({"--gaps", "file-gaps.csv", "obs.dat"}, {}, dir.path());
    runCheck({"--gaps", "card-gaps.csv", "obs.cd144"}, {}, dir.path());
    const auto withoutOpaque = [](const std::string& csv) {
      auto rows = csvRows(csv);
      std::erase_if(rows, [](const auto& row) { return row[0] == "opaque_cover"; });
      return rows;
    };
    const auto fileGaps = withoutOpaque(readFile(dir.file("file-gaps.csv")));
    ASSERT_GT(fileGaps.size(), 1u);
    EXPECT_EQ(fileGaps, withoutOpaque(readFile(dir.file("card-gaps.csv"))));
    EXPECT_NE(cardReport.standardOutput.find("verdict: judged on cards; every card field reads; "),
              std::string::npos)
        << escapeBytes(cardReport.standardOutput.substr(0, 3000));
  }
}

// A wind speed of 225 has no card code: the file lists it as not reading
// back, and its card's ' 5' reads as a valid 5.
TEST(Cards, AValueTheCardCannotCarryReadsAsWhatTheCardHolds) {
  TempDir dir;
  const std::string observations =
      hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2), [](int hour) {
        return hour == 5 ? std::string_view("10027225 45 8 4") : testing::completeFields;
      });
  writeFile(dir.file("obs.cd144"), expandedCards(dir, observations));
  const RunResult onFile = runCheck({"--csv", "--counts", "obs.dat"}, {}, dir.path());
  const RunResult onCards = runCheck({"--csv", "--counts", "obs.cd144"}, {}, dir.path());
  EXPECT_EQ(csvRows(onFile.standardOutput)[1][6], "23");
  EXPECT_EQ(csvRows(onCards.standardOutput)[1][6], "24");
  EXPECT_NE(
      runCheck({"obs.dat"}, {}, dir.path())
          .standardOutput.find("  line 6, wind speed '225' reads 225, its card field is ' 5'"),
      std::string::npos);
}

// A card whose wind speed no code reads, an archive's card of 80 columns,
// a card of another station, a card cut after its last field, and an
// observation among them.
TEST(Cards, ACardFileIsReadAsCardsWithItsFindings) {
  const std::string cards = fixture("check/cards.cd144");
  const RunResult run = runCheck({"--findings", "/dev/stdout", cards});
  EXPECT_EQ(run.exitStatus, 1);
  const std::string& report = run.standardOutput;
  EXPECT_TRUE(report.starts_with("file " + cards + "\r\n" +
                                 "read as CD144 card images: most of its first lines have fields "
                                 "past column 28 (--observations reads it as observations)\r\n"
                                 "station 14735, 1989-01-01 00 to 1989-01-01 05, 6 lines read, "
                                 "5 hours counted\r\n"))
      << escapeBytes(report.substr(0, 600));
  for (const std::string& expected : {
           std::string("columns blank on every card: 17-38, 43-46, 50-55, 57-78 (a card reader "
                       "finds no visibility, weather, pressure, dew point or humidity there, so "
                       "a preprocessor reports those as missing)\r\n"),
           std::string("a card does not mark an opaque cover an expansion derived from the "
                       "ceiling: the cloud, stab and joint figures may count such covers, so the "
                       "verdict for a model run is the 28-column file's\r\n"),
           std::string("verdict: judged on cards; does not read (fields no code reads: 1, "
                       "observation lines: 1); not in sequence (records of another station: 1); "
                       "below 90: 1989 Q1; no four consecutive quarters meet 90\r\n"),
           std::string("card fields no code reads: 1\r\n"
                       "  line 2, columns 41-42, wind speed 'A5'\r\n"
                       "observation lines among the cards: 1\r\n"
                       "  line 6\r\n"),
           // The card's overpunched speed, as its columns hold it.
           std::string("records missing both cloud covers: 1\r\n"
                       "  line 6, 1989-01-01 05\r\n"
                       "range notes:\r\n"
                       "  wind speed above 97 kt: 1\r\n"
                       "    line 5: '}5'\r\n"),
           cards + ",2,14735,1989-01-01,01,undecodable,wind_speed,\"line 2, columns 41-42, wind "
                   "speed 'A5'\"\r\n",
           cards + ",6,,,,other-kind,record,an observation line among cards\r\n",
           cards + ",6,14735,1989-01-01,05,missing,wind_direction,\r\n",
           cards + ",6,14735,1989-01-01,05,missing,opaque_cover,\r\n" + cards +
               ",6,14735,1989-01-01,05,missing,cloud_cover,\r\n",
       }) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected;
  }
  // Line 5 has no opaque cover but a total one, and so a cloud cover.
  EXPECT_EQ(runCheck({"--csv", "--counts", cards})
                .standardOutput.substr(
                    runCheck({"--csv", "--counts", cards}).standardOutput.find("\r\n") + 2),
            cards + ",14735,1989,1,2160,4,3,4,5,4,3,3,no\r\n");
}

// A mended file begins with the hours talven-fill inserted, every field
// blank: talven's cards of them hold the station and the date alone, and
// are cards all the same, read as such by their length. An archive's card
// whose trailing blanks were cut is one too.
TEST(Cards, ACardBlankPastTheDateIsACardAndTheFileIsCards) {
  TempDir dir;
  const std::string observations =
      hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 8), [](int hour) {
        return hour < 120 ? std::string(15, ' ') : std::string(testing::completeFields);
      });
  const std::string cards = expandedCards(dir, observations);
  ASSERT_TRUE(cards.starts_with("1473589010100" + std::string(66, ' ') + "\r\n"));
  std::string cut;
  for (std::size_t start = 0; start < cards.size();) {
    const std::size_t end = cards.find("\r\n", start);
    std::string line = cards.substr(start, end - start);
    line.erase(line.find_last_not_of(' ') + 1);
    cut += line + "\r\n";
    start = end + 2;
  }
  writeFile(dir.file("cut.cd144"), cut);
  for (const char* name : {"obs.cd144", "cut.cd144"}) {
    const RunResult run = runCheck({name}, {}, dir.path());
    const std::string& report = run.standardOutput;
    EXPECT_NE(report.find("read as CD144 card images: "), std::string::npos) << name;
    EXPECT_NE(report.find("verdict: judged on cards; every card field reads; in sequence; "),
              std::string::npos)
        << name << escapeBytes(report);
    EXPECT_NE(report.find("observation lines among the cards: none\r\n"), std::string::npos)
        << name;
  }
}

TEST(Cards, TheReadingIsChosenByTheLinesOrByAnOption) {
  TempDir dir;
  std::string observations = hourlyLines(14735, dayOf(1989, 1, 1), dayOf(1989, 1, 2));
  const std::string cards = expandedCards(dir, observations);
  // A card among the observations is a finding of its own.
  writeFile(dir.file("mixed.dat"), observations + cards.substr(0, cards.find('\n') + 1));
  const RunResult mixed = runCheck({"mixed.dat"}, {}, dir.path());
  EXPECT_NE(mixed.standardOutput.find("card lines among the observations: 1\r\n  line 25\r\n"),
            std::string::npos)
      << escapeBytes(mixed.standardOutput);
  EXPECT_NE(mixed.standardOutput.find("verdict: does not expand (card lines: 1); "),
            std::string::npos);
  const RunResult forced = runCheck({"--observations", "obs.cd144"}, {}, dir.path());
  EXPECT_NE(forced.standardOutput.find("read as 28-column observations (--observations)\r\n"),
            std::string::npos);
  EXPECT_NE(forced.standardOutput.find("card lines among the observations: 24\r\n"),
            std::string::npos);
  const RunResult asCards = runCheck({"--cards", "obs.dat"}, {}, dir.path());
  EXPECT_NE(asCards.standardOutput.find("read as CD144 card images (--cards)\r\n"),
            std::string::npos);
  EXPECT_NE(asCards.standardOutput.find("observation lines among the cards: 24\r\n"),
            std::string::npos);
  const RunResult both = runCheck({"--cards", "--observations", "obs.dat"}, {}, dir.path());
  EXPECT_EQ(both.exitStatus, 2);
}

}  // namespace
}  // namespace talven
