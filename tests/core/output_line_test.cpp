// Building output lines: skipped columns become blanks only before a
// literal or a field on the same line.
#include "core/output_line.h"

#include <gtest/gtest.h>

namespace talven {
namespace {

TEST(OutputLine, ReportLayoutGivesFortyNineColumns) {
  // 3X, I5.5, 1X, 4(I2.2, 1X), A28
  OutputLine line;
  skipColumns(line, 3);
  placeInteger(line, 7, 5, 5);
  skipColumns(line, 1);
  for (const int value : {89, 1, 2, 0}) {
    placeInteger(line, value, 2, 2);
    skipColumns(line, 1);
  }
  placeText(line, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01");
  EXPECT_EQ(finishedRecord(line), "   00007 89 01 02 00 ABCDEFGHIJKLMNOPQRSTUVWXYZ01");
  EXPECT_EQ(finishedRecord(line).size(), 49u);
}

TEST(OutputLine, TrailingSkipLeavesNothing) {
  OutputLine empty;
  skipColumns(empty, 10);
  EXPECT_EQ(finishedRecord(empty), "");
  OutputLine literal;
  skipColumns(literal, 3);
  placeText(literal, "AB");
  skipColumns(literal, 4);
  EXPECT_EQ(finishedRecord(literal), "   AB");
}

TEST(OutputLine, NeverRunsPastItsCapacity) {
  OutputLine line;
  skipColumns(line, 130);
  placeText(line, "abcdef");
  placeInteger(line, 12345, 5, 5);
  EXPECT_EQ(finishedRecord(line).size(), 132u);
  EXPECT_EQ(finishedRecord(line).substr(130), "ab");
}

}  // namespace
}  // namespace talven
