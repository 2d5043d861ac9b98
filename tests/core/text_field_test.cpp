// Text fields, missing values and the text comparison.
#include "core/text_field.h"

#include <gtest/gtest.h>

namespace talven {
namespace {

// A line that ends inside the field leaves the rest blank, and the column moves only past
// characters really taken: "xy" read from column 1 gives "y" and two blanks and stops at 2, not 4.
// A comma is an ordinary character here and does not end the field.
TEST(TextFieldInput, TakesCharactersUnchangedAndFillsWithBlanks) {
  const struct {
    std::string_view line;
    int start;
    std::string_view text;
    int nextColumn;
  } cases[] = {
      {"ab,\t", 0, "ab,", 3}, {"a", 0, "a  ", 1},      {"", 0, "   ", 0},
      {"xy", 1, "y  ", 2},    {"123456", 3, "456", 6},
  };
  for (const auto& c : cases) {
    InputLine line{c.line, c.start};
    EXPECT_EQ(asView(readTextField<3>(line)), c.text) << "'" << c.line << "'";
    EXPECT_EQ(line.column, c.nextColumn);
  }
  InputLine shortLine{"7", 0};
  EXPECT_EQ(asView(readTextField<2>(shortLine)), "7 ");
}

TEST(MissingValue, OnlyAllBlankColumnsAreMissing) {
  EXPECT_TRUE(isBlank("   "));
  EXPECT_TRUE(isBlank(""));
  for (const std::string_view present : {" 0 ", "000", "\t  ", "  -"}) {
    EXPECT_FALSE(isBlank(present)) << "'" << present << "'";
  }
  // The length is given because a view made from the bare literal would end at the NUL and be
  // empty, which counts as blank.
  EXPECT_FALSE(isBlank(std::string_view("\0  ", 3)));
}

// The shorter text compares as if filled with blanks, so "AB" equals "AB " yet comes before "AB!",
// since '!' (33) follows the blank (32).
TEST(CompareText, OrdersByUnsignedCodeWithBlankPadding) {
  const struct {
    std::string_view first, second;
    Ordering order;
  } cases[] = {
      {"-05", "070", Ordering::less},    {" 99", "070", Ordering::less},
      {"070", "070", Ordering::equal},   {"100", "070", Ordering::greater},
      {"A00", "070", Ordering::greater}, {"AB", "AB ", Ordering::equal},
      {"AB", "AB!", Ordering::less},     {"\xE9", "z", Ordering::greater},
      {"07 ", "070", Ordering::less},    {"0 9", "070", Ordering::less},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareText(c.first, c.second), c.order)
        << "'" << c.first << "' vs '" << c.second << "'";
  }
}

}  // namespace
}  // namespace talven
