// Integer fields: what each field text reads as, where the next field
// starts, which texts stop the run, and how values are laid out.
#include "records/integer_field.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_capture.h"

namespace talven {
namespace {

using testing::StopCaught;

// The line starts at column 0, and its source is called in.dat, the name that
// RejectedTextsStopTheRun expects to find in each stop.
InputLine lineOf(std::string_view text) { return InputLine{text, 0, FieldSource{"in.dat", 3, 1}}; }

// nextColumn is less than width where a comma or the end of the line cuts the field short;
// otherwise the field takes its full width.
struct ReadCase {
  std::string_view text;
  int width;
  std::int32_t value;
  int nextColumn;  // 0-based column after the field
};

TEST(IntegerFieldInput, ReadsFieldTexts) {
  // Blanks are skipped wherever they stand, so "1 2" is 12, and a field of blanks or a lone sign
  // is 0. Digits before # give the base and a bare # means 16: "36#Zz" is 35 * 36 + 35 = 1295. A
  // comma ends the field and is itself consumed, so "1,234" gives 1 and leaves column 2. A sign
  // may follow a leading zero, as in "0-5", but not another digit, as "1-2" among the stop cases
  // shows.
  const ReadCase cases[] = {
      {" 12", 3, 12, 3},   {"12 ", 3, 12, 3},   {"1 2", 3, 12, 3},     {"012", 3, 12, 3},
      {"5  ", 3, 5, 3},    {"-5 ", 3, -5, 3},   {" -5", 3, -5, 3},     {"- 5", 3, -5, 3},
      {"+7 ", 3, 7, 3},    {"   ", 3, 0, 3},    {"-  ", 3, 0, 3},      {"0  ", 3, 0, 3},
      {" -0", 3, 0, 3},    {"#FF", 3, 255, 3},  {"#ff", 3, 255, 3},    {"16#", 3, 0, 3},
      {"2#1", 3, 1, 3},    {"0#A", 3, 10, 3},   {"\t1\t", 3, 1, 3},    {"  123", 5, 123, 5},
      {"123  ", 5, 123, 5}, {"12 34", 5, 1234, 5}, {"1,234", 5, 1, 2},  {",9", 2, 0, 1},
      {"", 5, 0, 0},       {"12", 5, 12, 2},    {"1", 1, 1, 1},        {"12", 1, 1, 1},
      {"36#Zz", 5, 35 * 36 + 35, 5},            {"-16#F", 5, -15, 5},  {"0-5", 3, -5, 3},
  };
  testing::StopCapture capture;
  for (const ReadCase& c : cases) {
    // Reading moves line.column, so each case needs a line of its own.
    InputLine line = lineOf(c.text);
    EXPECT_EQ(readIntegerField(line, c.width), c.value) << "'" << c.text << "'";
    EXPECT_EQ(line.column, c.nextColumn) << "'" << c.text << "'";
  }
}

TEST(IntegerFieldInput, ReadsConsecutiveFieldsAfterACommaShift) {
  testing::StopCapture capture;
  InputLine line = lineOf("1,2345");
  // The comma at column 1 ends this field, so the next begins at column 2 and reads "23". Had all
  // five columns been used up, it would begin at column 5 and find only the last digit.
  EXPECT_EQ(readIntegerField(line, 5), 1);
  EXPECT_EQ(readIntegerField(line, 2), 23);
  EXPECT_EQ(readIntegerField(line, 2), 45);
  EXPECT_EQ(readIntegerField(line, 2), 0);  // past the line end
}

TEST(IntegerFieldInput, LargestMagnitudesAndOverflow) {
  testing::StopCapture capture;
  InputLine largest = lineOf("2147483647");
  EXPECT_EQ(readIntegerField(largest, 10), 2147483647);
  InputLine negative = lineOf("-2147483647");
  EXPECT_EQ(readIntegerField(negative, 11), -2147483647);
  // One more than the largest 32-bit value has to stop the run, not wrap round to a negative
  // number.
  InputLine beyond = lineOf("2147483648");
  try {
    readIntegerField(beyond, 10);
    FAIL() << "no stop";
  } catch (const StopCaught& stop) {
    EXPECT_EQ(stop.number, ErrorNumber::magnitudeTooLarge);
  }
}

struct StopCase {
  std::string_view text;
  int width;
  ErrorNumber number;
};

TEST(IntegerFieldInput, RejectedTextsStopTheRun) {
  // A digit must be below its base, so "2#2" fails while "2#1" reads as 1. Bases 1 and 37 lie just
  // outside the accepted range of 2 to 36. The two bytes \xC3\xA9 fill a field of width 2, since
  // columns count bytes.
  const StopCase cases[] = {
      {"---", 3, ErrorNumber::invalidCharacter}, {"1-2", 3, ErrorNumber::invalidCharacter},
      {"J05", 3, ErrorNumber::invalidCharacter}, {"1.5", 3, ErrorNumber::invalidCharacter},
      {"1A2", 3, ErrorNumber::invalidCharacter}, {"2#2", 3, ErrorNumber::invalidCharacter},
      {"\xC3\xA9", 2, ErrorNumber::invalidCharacter}, {"x", 1, ErrorNumber::invalidCharacter},
      {"#-1", 3, ErrorNumber::invalidCharacter}, {"1#0", 3, ErrorNumber::baseOutOfRange},
      {"37#1", 4, ErrorNumber::baseOutOfRange},  {"#1#", 3, ErrorNumber::secondNumberSign},
  };
  testing::StopCapture capture;
  for (const StopCase& c : cases) {
    InputLine line = lineOf(c.text);
    try {
      readIntegerField(line, c.width);
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "no stop for '" << c.text << "'";
    } catch (const StopCaught& stop) {
      EXPECT_EQ(stop.number, c.number) << "'" << c.text << "'";
      EXPECT_EQ(stop.operation, Operation::read);
      EXPECT_EQ(stop.name, "in.dat");
    }
  }
}

TEST(IntegerFieldInput, ReportNamesLineColumnsAndEscapedField) {
  testing::StopCapture capture;
  // Reported columns add the source's first column to the position in the line: 19 + 19 = 38 in
  // the first case. A line number of 0 leaves the line out of the report, and a field cut by a
  // comma is shown only up to it, so "9A,77" is reported as columns 1-2.
  const struct {
    InputLine line;
    int skip;  // columns cut before the bad field
    int width;
    std::string_view report;
  } cases[] = {
      {InputLine{"123458001022310027 1A2", 0, FieldSource{"internal", 3, 19}}, 19, 3,
       "\r\nrun-time error F6101: READ(internal)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 38-40: '1A2'\r\n"},
      {InputLine{"x", 0, FieldSource{"CON", 0, 1}}, 0, 1,
       "\r\nrun-time error F6101: READ(CON)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, COLUMN 1: 'x'\r\n"},
      {InputLine{"12\x01\xff'\\", 0, FieldSource{"obs.dat", 7, 1}}, 0, 6,
       "\r\nrun-time error F6101: READ(obs.dat)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, LINE 7, COLUMNS 1-6: '12\\x01\\xFF\\x27\\x5C'\r\n"},
      {InputLine{"9A,77", 0, FieldSource{"obs.dat", 2, 1}}, 0, 5,
       "\r\nrun-time error F6101: READ(obs.dat)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, LINE 2, COLUMNS 1-2: '9A'\r\n"},
      // A file of more lines than a 32-bit count holds.
      {InputLine{"1X", 0, FieldSource{"obs.dat", 6442450944, 1}}, 0, 2,
       "\r\nrun-time error F6101: READ(obs.dat)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, LINE 6442450944, COLUMNS 1-2: '1X'\r\n"},
  };
  // Each case is copied because the array is const and the column has to be set before the read.
  for (auto c : cases) {
    c.line.column = c.skip;
    try {
      readIntegerField(c.line, c.width);
      ADD_FAILURE() << "no stop";
    } catch (const StopCaught& stop) {
      EXPECT_EQ(stop.report, c.report);
    }
  }
}

struct WriteCase {
  std::int32_t value;
  int width;
  int minimumDigits;
  std::string_view field;
};

TEST(IntegerFieldOutput, LaysOutDigitsSignsAndAsterisks) {
  // A value that needs more than width columns fills the field with asterisks: -1 with two digits
  // needs three columns, so width 2 gives "**". Zeros pad up to minimumDigits, after the sign, and
  // blanks fill the rest. The lowest value is written as a subtraction because 2147483648 does not
  // fit an int.
  const WriteCase cases[] = {
      {0, 2, 2, "00"},        {7, 2, 2, "07"},          {99, 2, 2, "99"},
      {100, 2, 2, "**"},      {-1, 2, 2, "**"},         {0, 5, 5, "00000"},
      {123, 5, 5, "00123"},   {123456, 5, 5, "*****"},  {-5, 3, 1, " -5"},
      {-5, 3, 2, "-05"},      {0, 3, 1, "  0"},         {42, 4, 1, "  42"},
      {-2147483647 - 1, 11, 1, "-2147483648"},          {2147483647, 9, 1, "*********"},
  };
  for (const WriteCase& c : cases) {
    // The question marks would show up in the comparison if the writer left a column untouched.
    std::string field(static_cast<size_t>(c.width), '?');
    writeIntegerField(c.value, c.width, c.minimumDigits, field.data());
    EXPECT_EQ(field, c.field) << c.value << " in I" << c.width << "." << c.minimumDigits;
  }
}

}  // namespace
}  // namespace talven
