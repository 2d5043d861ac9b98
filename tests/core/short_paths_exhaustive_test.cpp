// The short paths of the field and line rules held to their plain
// meaning: the plain decimal reading against the integer rule for every
// text of up to five characters of its alphabet, and each word trick
// (eight columns tested at once) against a test of each column, for every
// byte value at each position and every pair of adjacent byte values, since
// a carry between bytes reaches only the next one.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/integer_field.h"
#include "core/line_rules.h"
#include "core/surface_record.h"
#include "core/text_field.h"
#include "support/exhaustive.h"

namespace talven {
namespace {

// Every text of `length` characters of `alphabet`, shown to `check`.
template <typename Check>
void forEveryText(const std::string& alphabet, int length, Check check) {
  std::vector<std::size_t> places(static_cast<std::size_t>(length), 0);
  std::string text(static_cast<std::size_t>(length), alphabet[0]);
  for (;;) {
    check(text);
    int position = length - 1;
    while (position >= 0 && ++places[position] == alphabet.size()) {
      places[position] = 0;
      text[position] = alphabet[0];
      --position;
    }
    if (position < 0) return;
    text[position] = alphabet[places[position]];
  }
}

TEST(ShortPathsExhaustive, PlainDecimalReadsAsTheIntegerRule) {
  const std::string alphabet("0123456789 -+\t,#A9\x80", 19);
  for (int width = 1; width <= 5; ++width) {
    for (int length = 0; length <= width; ++length) {
      forEveryText(alphabet, length, [width](const std::string& text) {
        InputLine plain{text, 0};
        std::int32_t value = 0;
        if (!readPlainDecimal(plain, width, value)) {
          ASSERT_EQ(plain.column, 0) << "'" << text << "' moved the line";
          return;
        }
        InputLine byRule{text, 0};
        const IntegerRead rule = readIntegerFieldByRule(byRule, width);
        ASSERT_FALSE(rule.failure) << "'" << text << "' width " << width;
        ASSERT_EQ(value, rule.value) << "'" << text << "' width " << width;
        ASSERT_EQ(plain.column, byRule.column) << "'" << text << "' width " << width;
      });
    }
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isControl(char c) { return static_cast<unsigned char>(c) < 32; }

// The eight-column tests and their plain meaning, over `columns` columns.
struct Trick {
  const char* name;
  char background;                         // a column that passes
  int columns;                             // columns the trick looks at
  unsigned (*trick)(const char* columns);  // the trick's answer
  unsigned (*plain)(const char* columns);  // column by column
};

unsigned eightDigitsTrick(const char* columns) { return eightDigits(columns) ? 1 : 0; }
unsigned eightDigitsPlain(const char* columns) {
  for (int index = 0; index < 8; ++index) {
    if (!isDigit(columns[index])) return 0;
  }
  return 1;
}
unsigned dateColumnsTrick(const char* columns) { return digitDateColumns(columns) ? 1 : 0; }
unsigned dateColumnsPlain(const char* columns) {
  for (int index = 0; index < dateColumns; ++index) {
    if (!isDigit(columns[index])) return 0;
  }
  return 1;
}
unsigned blankColumnsTrick(const char* columns) { return blankColumns(columns); }
unsigned blankColumnsPlain(const char* columns) {
  unsigned blanks = 0;
  for (int index = 0; index < 8; ++index) {
    if (columns[index] == ' ') blanks |= 1u << index;
  }
  return blanks;
}
template <int width>
unsigned controlTrick(const char* columns) {
  return anyControlByte(columns, width) ? 1 : 0;
}
template <int width>
unsigned controlPlain(const char* columns) {
  for (int index = 0; index < width; ++index) {
    if (isControl(columns[index])) return 1;
  }
  return 0;
}

const Trick tricks[] = {
    {"eightDigits", '5', 8, eightDigitsTrick, eightDigitsPlain},
    {"digitDateColumns", '7', dateColumns, dateColumnsTrick, dateColumnsPlain},
    {"blankColumns", ' ', 8, blankColumnsTrick, blankColumnsPlain},
    {"blankColumns among others", 'x', 8, blankColumnsTrick, blankColumnsPlain},
    {"anyControlByte", 'a', 28, controlTrick<28>, controlPlain<28>},
    {"anyControlByte of a card", 'a', 79, controlTrick<79>, controlPlain<79>},
    {"anyControlByte of an archive's card", 'a', 80, controlTrick<80>, controlPlain<80>},
    {"anyControlByte of another width", 'a', 29, controlTrick<29>, controlPlain<29>},
    {"anyControlByte of eight", 'a', 8, controlTrick<8>, controlPlain<8>},
};

void expectSame(const Trick& trick, const std::array<char, 80>& columns, int first) {
  const unsigned answer = trick.trick(columns.data());
  const unsigned plain = trick.plain(columns.data());
  if (answer != plain) {
    ADD_FAILURE() << trick.name << " at column " << first << ": "
                  << static_cast<int>(static_cast<unsigned char>(columns[first])) << ", "
                  << static_cast<int>(static_cast<unsigned char>(columns[first + 1]));
  }
}

TEST(ShortPathsExhaustive, WordTricksAgreeWithEachColumnTested) {
  const std::string bytes = testing::exhaustiveBytes();
  for (const Trick& trick : tricks) {
    std::array<char, 80> columns;
    for (int first = 0; first < trick.columns; ++first) {
      for (const char one : bytes) {
        columns.fill(trick.background);
        columns[first] = one;
        expectSame(trick, columns, first);
        if (first + 1 == trick.columns) continue;
        for (const char next : bytes) {
          columns[first + 1] = next;
          expectSame(trick, columns, first);
        }
      }
    }
  }
}

// The whole line of the short path against the line rules: the same
// characters and the same bytes taken, for every byte at each place of a
// 28-column line and its line end.
TEST(ShortPathsExhaustive, WholeLineIsWhatTheLineRulesTake) {
  const std::string bytes = testing::exhaustiveBytes();
  for (int place = 0; place < 31; ++place) {
    for (const char one : bytes) {
      std::string stream = std::string(28, 'a') + "\r\nnext\n";
      stream[static_cast<std::size_t>(place)] = one;
      const int taken = wholeLineLength(stream.data(), static_cast<int>(stream.size()), 28);
      if (taken == 0) continue;
      std::string_view rest = stream;
      const auto line = takeLine(rest);
      ASSERT_TRUE(line);
      EXPECT_EQ(*line, std::string_view(stream.data(), 28)) << place << " " << int(one);
      EXPECT_EQ(stream.size() - rest.size(), static_cast<std::size_t>(taken)) << place;
    }
  }
}

}  // namespace
}  // namespace talven
