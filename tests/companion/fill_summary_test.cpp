// The summary read for what ties it to its files, whatever other lines it
// holds, and each line it cannot do without.
#include "companion/fill_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace talven::companion {
namespace {

// Hands over the lines one by one without their CR LF: of "ab\r\ncd", end is 2, "ab" is taken and
// 4 characters are dropped. A last line without its end is taken whole, and an empty text hands
// over no line at all.
FillSummary summaryOf(std::string_view text) {
  FillSummary summary;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    takeSummaryLine(summary, text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  }
  return summary;
}

// Whole but for its verdict, so it serves both as the start of a complete summary and as one that
// lacks only that. The input's name itself holds ", SHA-256 ", to show where name and digest are
// parted.
constexpr std::string_view opening =
    "talven-fill 9.9.9\r\n"
    "options: --station 14735 --fill isolated --threshold 87.5\r\n"
    "input in, SHA-256 x.dat, SHA-256 aaaa\r\n"
    "output out.dat, SHA-256 BBBB\r\n"
    "log out.dat.log.csv\r\n"
    "page: talven-check --fill-log out.dat.log.csv --fill-summary s --html out.html out.dat\r\n"
    "donor near.dat, SHA-256 cccc\r\n";

TEST(FillSummary, TakesItsLinesByTheirLeadsAndPassesOverTheRest) {
  const FillSummary summary =
      summaryOf(std::string(opening) +
                "before substitution (the input, as talven-check judges it):\r\n"
                "gaps: temperature 1989 Q2 1 hour 3\r\n"
                "verdict before substitution: every quarter meets 87.5\r\n"
                "before substitution, four consecutive quarters meet 87.5: 1989 Q1 to 1989 Q4\r\n"
                "output other.dat, SHA-256 dddd\r\n"
                "verdict before substitution: below 87.5: 1989 Q2\r\n");
  std::string fault;
  EXPECT_TRUE(summaryComplete(summary, fault)) << fault;
  // Parted at the last ", SHA-256 ", not the first, which belongs to the name.
  EXPECT_EQ(summary.input, "in, SHA-256 x.dat");
  EXPECT_EQ(summary.inputDigest, "aaaa");
  // The first output line counts: other.dat further down does not replace it, nor does the page
  // line that also names out.dat.
  EXPECT_EQ(summary.output, "out.dat");
  EXPECT_EQ(summary.outputDigest, "BBBB");
  EXPECT_EQ(summary.threshold, "87.5");
  // The later verdict, "below 87.5: 1989 Q2", leaves the first in place.
  EXPECT_EQ(summary.verdict, "every quarter meets 87.5");
  EXPECT_EQ(summary.quarterRun, "four consecutive quarters meet 87.5: 1989 Q1 to 1989 Q4");
  EXPECT_TRUE(fitBeforeSubstitution(summary));
}

// The faults have an order: the import summary lacks a verdict too, yet its first line is what is
// reported. The third text has a verdict, so only the missing digest can refuse it.
TEST(FillSummary, SaysWhatASummaryLacksAndWhichVerdictsAreUnfit) {
  const struct {
    std::string text;
    std::string fault;
  } incomplete[] = {
      {"", "is no talven-fill summary: its first line does not name talven-fill"},
      {"talven-import 1.2.0\r\noutput out.dat, SHA-256 aa\r\n",
       "is no talven-fill summary: its first line does not name talven-fill"},
      {"talven-fill 1.2.0\r\noutput out.dat\r\nverdict before substitution: every quarter\r\n",
       "is no whole talven-fill summary: it names no output with its SHA-256"},
      {std::string(opening),
       "is no whole talven-fill summary: it has no verdict before substitution"},
  };
  for (const auto& c : incomplete) {
    std::string fault;
    EXPECT_FALSE(summaryComplete(summaryOf(c.text), fault)) << c.text;
    EXPECT_EQ(fault, c.fault);
  }
  const struct {
    std::string verdict;
    bool fit;
  } verdicts[] = {
      {"every quarter meets 90", true},
      {"below 90: 1988 Q2; the file should not be used for a model run", false},
      {"no hour to judge; the file should not be used for a model run", false},
      {"every quarter meets 90; the file should not be used for a model run", false},
  };
  // Only the verdict is set, so the answer rests on it alone. The last row opens like the fit one
  // and is still unfit: the words that the file should not be used decide, not the quarters named
  // before them.
  for (const auto& c : verdicts) {
    FillSummary summary;
    summary.verdict = c.verdict;
    EXPECT_EQ(fitBeforeSubstitution(summary), c.fit) << c.verdict;
  }
}

}  // namespace
}  // namespace talven::companion
