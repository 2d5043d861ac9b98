// Integer fields: what each field text reads as, where the next field
// starts, which texts fail and how, how a fault is described, and how
// values are laid out.
#include "core/integer_field.h"

#include <gtest/gtest.h>

#include <string>

#include "core/field_fault.h"

namespace talven {
namespace {

// Starts at column 0. Each read moves the line's column on, so one InputLine carries the position
// from field to field.
InputLine lineOf(std::string_view text) { return InputLine{text, 0}; }

// Takes the line by reference so that the caller sees the column move. A failed read is reported
// but doesn't end the test.
std::int32_t valueOf(InputLine& line, int width) {
  const IntegerRead read = readIntegerField(line, width);
  EXPECT_FALSE(read.failure) << "'" << line.characters << "' failed";
  return read.value;
}

struct ReadCase {
  std::string_view text;
  int width;
  std::int32_t value;
  int nextColumn;  // 0-based column after the field
};

// Blanks are ignored wherever they stand, so "1 2" is 12 and a blank field is 0. Digits before a
// number sign give the base: "2#1" is 1 and "36#Zz" is 35 * 36 + 35 = 1295, while "#FF" and "0#A"
// read as base 16. A comma ends the field and is consumed: "1,234" gives 1 and leaves column 2.
TEST(IntegerFieldInput, ReadsFieldTexts) {
  const ReadCase cases[] = {
      {" 12", 3, 12, 3},
      {"12 ", 3, 12, 3},
      {"1 2", 3, 12, 3},
      {"012", 3, 12, 3},
      {"5  ", 3, 5, 3},
      {"-5 ", 3, -5, 3},
      {" -5", 3, -5, 3},
      {"- 5", 3, -5, 3},
      {"+7 ", 3, 7, 3},
      {"   ", 3, 0, 3},
      {"-  ", 3, 0, 3},
      {"0  ", 3, 0, 3},
      {" -0", 3, 0, 3},
      {"#FF", 3, 255, 3},
      {"#ff", 3, 255, 3},
      {"16#", 3, 0, 3},
      {"2#1", 3, 1, 3},
      {"0#A", 3, 10, 3},
      {"\t1\t", 3, 1, 3},
      {"  123", 5, 123, 5},
      {"123  ", 5, 123, 5},
      {"12 34", 5, 1234, 5},
      {"1,234", 5, 1, 2},
      {",9", 2, 0, 1},
      {"", 5, 0, 0},
      {"12", 5, 12, 2},
      {"1", 1, 1, 1},
      {"12", 1, 1, 1},
      {"36#Zz", 5, 35 * 36 + 35, 5},
      {"-16#F", 5, -15, 5},
      {"0-5", 3, -5, 3},
  };
  for (const ReadCase& c : cases) {
    InputLine line = lineOf(c.text);
    EXPECT_EQ(valueOf(line, c.width), c.value) << "'" << c.text << "'";
    // The next column is not simply the width: a comma or the line's end can stop the field
    // sooner, as "12" in width 5 stops at column 2.
    EXPECT_EQ(line.column, c.nextColumn) << "'" << c.text << "'";
  }
}

// The first read asks for five columns but stops after "1,", at column 2. The next two take "23"
// and "45", which leaves column 6, the line's end, where a read gives 0 and no failure.
TEST(IntegerFieldInput, ReadsConsecutiveFieldsAfterACommaShift) {
  InputLine line = lineOf("1,2345");
  EXPECT_EQ(valueOf(line, 5), 1);
  EXPECT_EQ(valueOf(line, 2), 23);
  EXPECT_EQ(valueOf(line, 2), 45);
  EXPECT_EQ(valueOf(line, 2), 0);  // past the line end
}

// The limit is 2147483647 with either sign; one more fails instead of wrapping round.
TEST(IntegerFieldInput, LargestMagnitudesAndOverflow) {
  InputLine largest = lineOf("2147483647");
  EXPECT_EQ(valueOf(largest, 10), 2147483647);
  InputLine negative = lineOf("-2147483647");
  EXPECT_EQ(valueOf(negative, 11), -2147483647);
  InputLine beyond = lineOf("2147483648");
  EXPECT_EQ(readIntegerField(beyond, 10).failure, ErrorNumber::magnitudeTooLarge);
}

struct FailCase {
  std::string_view text;
  int width;
  ErrorNumber number;
};

// A sign after a nonzero digit fails ("1-2"), though "0-5" above reads as -5. A digit must be
// below its base, so "2#2" fails, and bases 1 and 37 lie just outside the accepted range.
TEST(IntegerFieldInput, RejectedTextsFailWithTheirNumber) {
  const FailCase cases[] = {
      {"---", 3, ErrorNumber::invalidCharacter},      {"1-2", 3, ErrorNumber::invalidCharacter},
      {"J05", 3, ErrorNumber::invalidCharacter},      {"1.5", 3, ErrorNumber::invalidCharacter},
      {"1A2", 3, ErrorNumber::invalidCharacter},      {"2#2", 3, ErrorNumber::invalidCharacter},
      {"\xC3\xA9", 2, ErrorNumber::invalidCharacter}, {"x", 1, ErrorNumber::invalidCharacter},
      {"#-1", 3, ErrorNumber::invalidCharacter},      {"1#0", 3, ErrorNumber::baseOutOfRange},
      {"37#1", 4, ErrorNumber::baseOutOfRange},       {"#1#", 3, ErrorNumber::secondNumberSign},
  };
  for (const FailCase& c : cases) {
    InputLine line = lineOf(c.text);
    const IntegerRead read = readIntegerField(line, c.width);
    EXPECT_EQ(read.failure, c.number) << "'" << c.text << "'";
    // A failed read gives 0, not the digits read before the fault: "1A2" doesn't leave 1.
    EXPECT_EQ(read.value, 0) << "'" << c.text << "'";
  }
}

// The reported columns count from faultAt's last argument, not from the offset in the text: offset
// 19 with first column 38 gives 38-40. The field is cut at a comma or the line's end, and line
// number 0 leaves out the LINE part.
TEST(FieldFaults, DescribeLineColumnsAndEscapedField) {
  const struct {
    FieldFault fault;
    std::int64_t lineNumber;
    std::string_view detail;
  } cases[] = {
      {faultAt(ErrorNumber::invalidCharacter, "123458001022310027 1A2", 19, 3, 38), 3,
       ", LINE 3, COLUMNS 38-40: '1A2'"},
      {faultAt(ErrorNumber::invalidCharacter, "x", 0, 1, 1), 0, ", COLUMN 1: 'x'"},
      {faultAt(ErrorNumber::invalidCharacter, "12\x01\xff'\\", 0, 6, 1), 7,
       ", LINE 7, COLUMNS 1-6: '12\\x01\\xFF\\x27\\x5C'"},
      {faultAt(ErrorNumber::invalidCharacter, "9A,77", 0, 5, 1), 2, ", LINE 2, COLUMNS 1-2: '9A'"},
      // A file of more lines than a 32-bit count holds.
      {faultAt(ErrorNumber::invalidCharacter, "1X", 0, 2, 1), 6442450944,
       ", LINE 6442450944, COLUMNS 1-2: '1X'"},
      {faultAt(ErrorNumber::invalidCharacter, "12", 1, 5, 2), 0, ", COLUMN 2: '2'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describeFault(c.fault, c.lineNumber).view(), c.detail);
  }
}

struct WriteCase {
  std::int32_t value;
  int width;
  int minimumDigits;
  std::string_view field;
};

// The sign takes a column of its own: -5 with two digits fills width 3 as "-05", while -1 with two
// digits needs three columns and turns width 2 into asterisks.
TEST(IntegerFieldOutput, LaysOutDigitsSignsAndAsterisks) {
  const WriteCase cases[] = {
      {0, 2, 2, "00"},
      {7, 2, 2, "07"},
      {99, 2, 2, "99"},
      {100, 2, 2, "**"},
      {-1, 2, 2, "**"},
      {0, 5, 5, "00000"},
      {123, 5, 5, "00123"},
      {123456, 5, 5, "*****"},
      {-5, 3, 1, " -5"},
      {-5, 3, 2, "-05"},
      {0, 3, 1, "  0"},
      {42, 4, 1, "  42"},
      {-2147483647 - 1, 11, 1, "-2147483648"},
      {2147483647, 9, 1, "*********"},
  };
  for (const WriteCase& c : cases) {
    // Filled with '?' so that a column the call leaves unwritten shows up in the comparison.
    std::string field(static_cast<size_t>(c.width), '?');
    writeIntegerField(c.value, c.width, c.minimumDigits, field.data());
    EXPECT_EQ(field, c.field) << c.value << " in I" << c.width << "." << c.minimumDigits;
  }
}

}  // namespace
}  // namespace talven
