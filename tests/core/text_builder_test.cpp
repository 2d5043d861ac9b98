// The one text builder: numbers with their minimum digits, columns padded
// either way, the quoting rule every report shows a field by, and a bounded
// text that leaves out what does not fit; the same calls build a
// std::string.
#include "core/text_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace talven {
namespace {

TEST(TextBuilder, NumbersHaveTheirMinimumDigitsAfterTheSign) {
  const struct {
    std::int64_t value;
    int minimumDigits;
    const char* text;
  } cases[] = {
      {0, 1, "0"},
      {7, 5, "00007"},
      {123456, 5, "123456"},
      {-5, 1, "-5"},
      {-5, 2, "-05"},
      {6101, 4, "6101"},
      {std::numeric_limits<std::int64_t>::max(), 1, "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), 1, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decimalText(c.value, c.minimumDigits).view(), c.text) << c.value;
  }
}

TEST(TextBuilder, PartsAlignmentAndQuotingBuildBoundedTextsAndStringsAlike) {
  std::string report;
  appendParts(report, "line ", 7, ", ", 'x', " ", std::int64_t{-12});
  appendRightAligned(report, "ab", 4);
  appendLeftAligned(report, "cd", 4);
  appendRightAligned(report, "toolong", 3);
  appendQuoted(report, std::string_view("a'\\\x01\x7f\xe9 ", 7));
  EXPECT_EQ(report, "line 7, x -12  abcd  toolong'a\\x27\\x5C\\x01\\x7F\\xE9 '");

  BoundedText<8> bounded;
  appendParts(bounded, "F", 6101, ": ", "READ");
  EXPECT_EQ(bounded.view(), "F6101: R");
  bounded.clear();
  appendBlanks(bounded, 40);
  EXPECT_EQ(bounded.view(), "        ");
}

// A name keeps every byte but the control bytes; a CSV field goes in
// quotes only when it must, its quotes doubled.
TEST(TextBuilder, NamesShowTheirControlBytesAndCsvFieldsQuoteOnlyWhatMust) {
  const struct {
    std::string_view text, shown, field;
  } cases[] = {
      {"obs.dat", "obs.dat", "obs.dat"},
      {std::string_view("a\x1b[2Jb\n\x7f", 8), "a\\x1B[2Jb\\x0A\\x7F", "\"a\x1b[2Jb\n\x7f\""},
      {"\xc3\xa9t\xc3\xa9.dat", "\xc3\xa9t\xc3\xa9.dat", "\xc3\xa9t\xc3\xa9.dat"},
      {"x,\"y\"", "x,\"y\"", "\"x,\"\"y\"\"\""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shownName(c.text), c.shown) << c.text;
    EXPECT_EQ(csvField(c.text), c.field) << c.text;
  }
}

// A name or a file's text that a spreadsheet would run as a formula is
// quoted with a leading '; so is one that starts with ' itself, so that
// dropping one leading ' gives every such cell back. A signed number and
// a lone sign run nothing and stay as they are.
TEST(TextBuilder, CsvTextThatStartsLikeAFormulaIsQuotedWithALeadingQuote) {
  const struct {
    std::string_view text, field;
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\").dat", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\").dat\""},
      {"+1.dat", "\"'+1.dat\""},
      {"-2.dat", "\"'-2.dat\""},
      {"@SUM(A1).dat", "\"'@SUM(A1).dat\""},
      {"\tx.dat", "\"'\tx.dat\""},
      {"\rx.dat", "\"'\rx.dat\""},
      {"'x.dat", "\"''x.dat\""},
      {"a=b.dat", "a=b.dat"},
      {"-", "-"},
      {"-9999", "-9999"},
      {"+1.5", "+1.5"},
      {"-1.5.2", "\"'-1.5.2\""},
      {"--", "\"'--\""},
      {"=", "\"'=\""},
      {"x,y", "\"x,y\""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csvText(c.text), c.field) << c.text;
    std::string built = "row,";
    appendCsvText(built, c.text);
    EXPECT_EQ(built, "row," + std::string(c.field)) << c.text;
  }
}

}  // namespace
}  // namespace talven
