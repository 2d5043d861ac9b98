// The chain the documents teach, run as a new user runs it: talven-check
// on a faulty file, talven-fill mending it, talven's expansion of the
// mended file, and talven-check on the cards. Every step reads what the
// step before wrote: the cards are chosen as cards by their lines and every
// card reads, and their hours, wind, temperature and ceiling figures, their
// stretches without a record and their sequence findings are the mended
// file's. Cloud, stability and joint may be higher on the cards by the
// opaque covers the expansion derives from the ceiling, which the mended
// file's report counts. Held to the mended file, the cards are its
// expansion, field by field. The programs are those under test, so the chain
// runs against the Windows programs under Wine too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/report_parts.h"
#include "fill/faulty_year.h"
#include "fill/fill_runner.h"
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::RunResult;
using testing::TempDir;

RunResult runCheck(const TempDir& dir, const std::vector<std::string>& words) {
  testing::RunOptions options;
  testing::startCommand(testing::companionUnderTest("check/talven-check"), words,
                        options.executable, options.arguments);
  options.workingDirectory = dir.path();
  return testing::runProgram(options);
}

// CSV columns: file, station, year, quarter, hours, then the figures.
constexpr std::size_t firstEqualColumn = 1;  // station
constexpr std::size_t lastEqualColumn = 8;   // ceiling
constexpr std::size_t cloudColumn = 9;
constexpr std::size_t jointColumn = 11;

void expectCardsAsTheMendedFile(const TempDir& dir, const std::string& what) {
  const RunResult onFile = runCheck(dir, {"--csv", "--counts", "mended.dat"});
  const RunResult onCards = runCheck(dir, {"--csv", "--counts", "mended.cd144"});
  const auto fileRows = testing::csvRows(onFile.standardOutput);
  const auto cardRows = testing::csvRows(onCards.standardOutput);
  ASSERT_EQ(fileRows.size(), cardRows.size()) << what << escapeBytes(onCards.standardOutput);
  ASSERT_GT(fileRows.size(), 1u) << what;
  long cloudGained = 0;
  for (std::size_t row = 1; row < fileRows.size(); ++row) {
    for (std::size_t field = firstEqualColumn; field <= lastEqualColumn; ++field) {
      EXPECT_EQ(fileRows[row][field], cardRows[row][field]) << what << " " << row << " " << field;
    }
    for (std::size_t field = cloudColumn; field <= jointColumn; ++field) {
      EXPECT_GE(std::stol(cardRows[row][field]), std::stol(fileRows[row][field]))
          << what << " " << row << " " << field;
    }
    cloudGained += std::stol(cardRows[row][cloudColumn]) - std::stol(fileRows[row][cloudColumn]);
  }
  const RunResult fileReport = runCheck(dir, {"mended.dat"});
  const RunResult cardReport = runCheck(dir, {"mended.cd144"});
  const std::string& cards = cardReport.standardOutput;
  EXPECT_TRUE(cards.starts_with("file mended.cd144\r\nread as CD144 card images: most of its first "
                                "lines have fields past column 28"))
      << what << escapeBytes(cards.substr(0, 400));
  EXPECT_NE(cards.find("verdict: judged on cards; every card field reads; "), std::string::npos)
      << what << escapeBytes(cards.substr(0, 3000));
  EXPECT_NE(cards.find("observation lines among the cards: none\r\n"), std::string::npos) << what;
  EXPECT_EQ(testing::sequenceLists(fileReport.standardOutput), testing::sequenceLists(cards))
      << what;
  EXPECT_EQ(std::to_string(cloudGained),
            testing::reportNumber(fileReport.standardOutput,
                                  "opaque covers the expansion derives from the ceiling: "))
      << what;
  const RunResult held = runCheck(dir, {"--source", "mended.dat", "mended.cd144"});
  EXPECT_NE(
      held.standardOutput.find("; the same hours in the same sequence, every field alike\r\n"),
      std::string::npos)
      << what << escapeBytes(held.standardError);
}

// The whole chain over one file; `options` are talven-fill's.
void holdChain(const std::string& what, const std::string& observations,
               std::vector<std::string> options = {}) {
  TempDir dir;
  testing::writeFile(dir.file("in.dat"), observations);
  const RunResult checked = runCheck(dir, {"in.dat"});
  ASSERT_NE(checked.exitStatus, 2) << what << escapeBytes(checked.standardError);
  options.insert(options.end(), {"in.dat", "mended.dat"});
  const RunResult filled = testing::runFill(options, {}, dir.path());
  ASSERT_NE(filled.exitStatus, 2) << what << escapeBytes(filled.standardError);
  const RunResult expanded = testing::runIn(dir, {"mended.dat", "mended.cd144"}, "1\n");
  ASSERT_EQ(expanded.exitStatus, 0) << what << escapeBytes(expanded.standardOutput);
  ASSERT_EQ(expanded.standardError, "") << what;
  expectCardsAsTheMendedFile(dir, what);
}

// Faulty station-years, in either reading of the hours.
TEST(Chain, GeneratedFaultyYearsReadAtEveryStep) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    holdChain("seed " + std::to_string(seed), testing::generate(seed, false).text);
  }
  holdChain("hours 1-24", testing::generate(4, true).text);
}

// The README's five-year file, whole and for two of its years, as its
// example mends it.
TEST(Chain, TheFiveYearFileReadsAtEveryStep) {
  testing::RunOptions maker;
  maker.executable = "/bin/sh";
  maker.arguments = {TALVEN_SOURCE_DIR "/examples/make-five-year-file"};
  const RunResult made = testing::runProgram(maker);
  ASSERT_EQ(made.exitStatus, 0) << made.standardError;
  holdChain("five-year file", made.standardOutput);
  holdChain("five-year file, 1987-1988", made.standardOutput, {"--years", "1987-1988"});
}

// Every observation fixture with a record to mend (a file with none gives
// an empty OUTPUT, and talven's card of a negative station is not one a
// card reads: its station columns are filled with asterisks), and the
// sample file.
TEST(Chain, TheFixturesReadAtEveryStep) {
  const std::string fixtures = TALVEN_FIXTURES;
  for (const char* fixture :
       {"/check/faults.dat", "/check/utf8_bom.dat", "/edit/all_missing.dat",
        "/edit/bad_third_line.dat", "/edit/complete.dat", "/edit/plain_only.dat",
        "/edit/starred_by_ceiling.dat", "/edit/starred_by_total.dat", "/expand/hourly_mix.dat",
        "/faults/odd_bytes.dat", "/files/bad_hour.dat", "/files/ctrl_z_at_end.dat",
        "/files/ctrl_z_then_line_end.dat", "/files/observations_crlf.dat",
        "/files/observations_ctrl_z_end.dat", "/files/observations_filler_end.dat",
        "/files/observations_lf.dat", "/files/observations_no_final_line_end.dat"}) {
    holdChain(fixture, testing::readFile(fixtures + fixture));
  }
  holdChain("sample.dat", testing::readFile(TALVEN_SOURCE_DIR "/examples/sample.dat"));
}

// The words of the command the summary's "page:" line names, past
// "talven-check"; the test's names hold no blank.
std::vector<std::string> pageCommandWords(const std::string& summary) {
  const std::size_t start = summary.find("page: talven-check ");
  if (start == std::string::npos) return {};
  const std::size_t end = summary.find("\r\n", start);
  std::vector<std::string> words;
  std::string word;
  for (const char byte : summary.substr(start + 19, end - start - 19) + " ") {
    if (byte != ' ') {
      word += byte;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// A neighbour's year: the same faults, another station.
std::string neighbourOf(const std::string& text) {
  std::string moved = text;
  for (std::size_t at = 0; at != std::string::npos; at = moved.find('\n', at + 1)) {
    const std::size_t line = at == 0 && moved[0] != '\n' ? 0 : at + 1;
    if (moved.compare(line, 5, "14735") == 0) moved.replace(line, 5, "14736");
  }
  return moved;
}

// A fill from a neighbour with two-hour gaps interpolated, under a
// threshold of its own, and the reviewer's page made by the very command
// its summary names: the page reads the fill's log and summary, new rules
// and the source column included.
TEST(Chain, TheSummarysPageCommandMakesThePageOfAFillFromANeighbour) {
  TempDir dir;
  testing::writeFile(dir.file("in.dat"), testing::generate(1, false).text);
  testing::writeFile(dir.file("near.dat"), neighbourOf(testing::generate(2, false).text));
  const RunResult filled =
      testing::runFill({"--threshold", "80", "--fill", "short", "--from", "near.dat", "--summary",
                        "summary.txt", "in.dat", "mended.dat"},
                       {}, dir.path());
  ASSERT_NE(filled.exitStatus, 2) << escapeBytes(filled.standardError);
  const std::string log = testing::readFile(dir.file("mended.dat.log.csv"));
  ASSERT_NE(log.find(",from-station,14736\r\n"), std::string::npos);
  ASSERT_NE(log.find(",interpolated,\r\n"), std::string::npos);
  const std::vector<std::string> words =
      pageCommandWords(testing::readFile(dir.file("summary.txt")));
  ASSERT_FALSE(words.empty());
  const RunResult page = runCheck(dir, words);
  EXPECT_EQ(page.exitStatus, filled.exitStatus) << escapeBytes(page.standardError);
  EXPECT_EQ(page.standardError, "");
  const std::string& report = page.standardOutput;
  EXPECT_NE(report.find("after substitution"), std::string::npos) << escapeBytes(report);
  EXPECT_NE(report.find("from-station"), std::string::npos) << escapeBytes(report);
  EXPECT_NE(report.find("interpolated"), std::string::npos) << escapeBytes(report);
  EXPECT_NE(testing::readFile(dir.file("mended.html")).find("after substitution"),
            std::string::npos);
}

}  // namespace
}  // namespace talven
