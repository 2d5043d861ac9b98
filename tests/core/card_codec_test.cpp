// The card codes of the expansion, case by case: wind speed overpunching,
// the temperature's sign column, the cloud-cover characters and the opaque
// cover derived from the ceiling. A wind speed or temperature that is not a
// whole number fails with the integer rule's number, and a record's codes
// name the field that failed by its columns. Then the codes read back: what
// a card reader takes each card field for, and every value a card field
// carries read back as itself from its code.
#include "core/card_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/surface_record.h"
#include "support/program_runner.h"

namespace talven {
namespace {

using testing::escapeBytes;

template <std::size_t width>
FixedText<width> fixed(std::string_view text) {
  FixedText<width> result;
  result.fill('?');
  EXPECT_EQ(text.size(), width) << "bad test text '" << text << "'";
  for (std::size_t index = 0; index < width && index < text.size(); ++index) {
    result[index] = text[index];
  }
  return result;
}

template <std::size_t width>
std::string shown(const FixedText<width>& text) {
  return std::string(asView(text));
}

// The 28 record columns of a record whose text columns 14-28 are given.
RecordColumns recordWithText(std::string_view textColumns) {
  RecordColumns columns;
  std::memcpy(columns.data(), "1473280010102", 13);
  std::memcpy(columns.data() + 13, textColumns.data(), 15);
  return columns;
}

TEST(CardCodec, WindSpeedKeepsTwoColumnsUpTo99AndOverpunchesFrom100) {
  // clang-format off
  const struct {
    const char* speed;
    const char* code;
  } cases[] = {
      {"   ", "  "},  // missing: not read as a number
      {" 12", "12"}, {"  5", " 5"}, {"005", "05"}, {" 99", "99"}, {"099", "99"},
      {"5  ", "  "},  // reads 5, but the code is the text's last two columns
      {"1 2", " 2"}, {"10 ", "0 "}, {" 0 ", "0 "}, {"+7 ", "7 "},
      {"-10", "10"}, {"-99", "99"},  // negative speeds are carried like small ones
      {"1,5", ",5"},                 // the comma ends the number at 1
      {"100", "}0"}, {"105", "}5"}, {"109", "}9"},
      {"110", "J0"}, {"119", "J9"}, {"120", "K0"}, {"135", "L5"}, {"146", "M6"},
      {"150", "N0"}, {"167", "O7"}, {"178", "P8"}, {"184", "Q4"}, {"189", "Q9"},
      {"190", "R0"}, {"199", "R9"},
      {"200", " 0"}, {"201", " 1"}, {"255", " 5"}, {"999", " 9"},
      {"#FF", " F"},  // 255 in the based form: blank and the text's last column
  };
  // clang-format on
  for (const auto& entry : cases) {
    const Coded<FixedText<2>> coded = encodeWindSpeed(fixed<3>(entry.speed));
    EXPECT_FALSE(coded.failure) << "wind speed '" << entry.speed << "'";
    EXPECT_EQ(escapeBytes(shown(coded.code)), escapeBytes(entry.code))
        << "wind speed '" << entry.speed << "'";
  }
}

TEST(CardCodec, NegativeTemperatureGetsItsSignColumnAndNeverADoubleMinus) {
  const struct {
    const char* temperature;
    char lead;
    const char* tail;
  } cases[] = {
      {"   ", ' ', "  "},  // missing: not read as a number
      {" 45", ' ', "45"},
      {"105", '1', "05"},
      {" 99", ' ', "99"},
      {"  0", ' ', " 0"},
      {"  7", ' ', " 7"},
      {"+7 ", '+', "7 "},
      {"-15", '-', "15"},
      {"-99", '-', "99"},
      {"-5 ", '-', "5 "},
      {"- 5", '-', " 5"},
      // A minus sign standing second would read '--5' in columns 47-49,
      // which card readers decode as +5; it becomes a zero.
      {" -5", '-', "05"},
      {" -1", '-', "01"},
      {" -9", '-', "09"},
      // Zero is not negative: the text's own columns are kept.
      {" -0", ' ', "-0"},
      {"-0 ", '-', "0 "},
      {"  -", ' ', " -"},
  };
  for (const auto& entry : cases) {
    const Coded<TemperatureCode> coded = encodeTemperature(fixed<3>(entry.temperature));
    EXPECT_FALSE(coded.failure) << "temperature '" << entry.temperature << "'";
    const TemperatureCode code = coded.code;
    EXPECT_EQ(code.lead, entry.lead) << "temperature '" << entry.temperature << "'";
    EXPECT_EQ(shown(code.tail), entry.tail) << "temperature '" << entry.temperature << "'";
  }
}

TEST(CardCodec, TextThatIsNotAWholeNumberFailsWithTheIntegerRulesNumber) {
  const struct {
    const char* text;
    ErrorNumber number;
  } cases[] = {
      {"---", ErrorNumber::invalidCharacter}, {"1A2", ErrorNumber::invalidCharacter},
      {"1.5", ErrorNumber::invalidCharacter}, {"J05", ErrorNumber::invalidCharacter},
      {"1-2", ErrorNumber::invalidCharacter}, {"--5", ErrorNumber::invalidCharacter},
      {"2#2", ErrorNumber::invalidCharacter}, {"1#0", ErrorNumber::baseOutOfRange},
      {"#1#", ErrorNumber::secondNumberSign},
  };
  for (const auto& entry : cases) {
    const FixedText<3> text = fixed<3>(entry.text);
    EXPECT_EQ(encodeWindSpeed(text).failure, entry.number) << "'" << entry.text << "'";
    EXPECT_EQ(encodeTemperature(text).failure, entry.number) << "'" << entry.text << "'";
  }
}

TEST(CardCodec, ARecordsFaultNamesTheWindSpeedFirstThenTheTemperature) {
  // clang-format off
  const struct {
    const char* textColumns;  // columns 14-28
    int firstColumn;
    const char* characters;
  } cases[] = {
      {"10027" "1A2" " 45" " 8" " 4", 19, "1A2"},
      {"10027" "1A2" "---" " 8" " 4", 19, "1A2"},
      {"10027" " 12" "---" " 8" " 4", 22, "---"},
      {"10027" "   " "4X," " 8" " 4", 22, "4X"},
  };
  // clang-format on
  for (const auto& entry : cases) {
    const RecordColumns columns = recordWithText(entry.textColumns);
    CardCodes codes;
    const auto fault = encodeCardCodes(columns.data(), codes);
    ASSERT_TRUE(fault) << entry.textColumns;
    EXPECT_EQ(fault->number, ErrorNumber::invalidCharacter) << entry.textColumns;
    EXPECT_EQ(fault->firstColumn, entry.firstColumn) << entry.textColumns;
    EXPECT_EQ(fault->characters(), entry.characters) << entry.textColumns;
  }
  CardCodes codes;
  // clang-format off
  const RecordColumns fails = recordWithText("10027" "A,1" " 45" " 8" " 4");
  // clang-format on
  EXPECT_EQ(describeFault(*encodeCardCodes(fails.data(), codes), 3).view(),
            ", LINE 3, COLUMN 19: 'A'");
}

TEST(CardCodec, ARecordsCodesFillAMissingOpaqueCoverFromTheTotalCover) {
  // clang-format off
  const RecordColumns columns = recordWithText("050" "30" " 12" " -5" "10" "  ");
  // clang-format on
  CardCodes codes;
  ASSERT_FALSE(encodeCardCodes(columns.data(), codes));
  EXPECT_EQ(shown(codes.windSpeed), "12");
  EXPECT_EQ(codes.temperature.lead, '-');
  EXPECT_EQ(shown(codes.temperature.tail), "05");
  EXPECT_EQ(codes.totalCover, '-');
  EXPECT_EQ(codes.opaqueCover, '-');
}

TEST(CardCodec, CoverIsItsSecondColumnExceptTenAndBlank) {
  const struct {
    const char* cover;
    char code;
  } cases[] = {
      {"  ", ' '}, {"10", '-'}, {" 8", '8'},  {"08", '8'},   {"8 ", ' '}, {" 0", '0'},
      {"00", '0'}, {"01", '1'}, {"11", '1'},  {"1 ", ' '},   {" 1", '1'}, {"-1", '1'},
      {"0-", '-'}, {"X9", '9'}, {"\t ", ' '}, {" \t", '\t'},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(encodeCover(fixed<2>(entry.cover)), entry.code)
        << "cover '" << escapeBytes(entry.cover) << "'";
  }
}

TEST(CardCodec, OpaqueFromCeilingComparesTheTextWithSeventy) {
  // clang-format off
  const struct {
    std::string ceiling;
    char code;
  } cases[] = {
      {"   ", ' '},  // no ceiling either: the opaque cover stays missing
      {"---", '0'},  // below "070" as text, but the dashes are taken apart
      {"000", '7'}, {"050", '7'}, {"069", '7'}, {"06Z", '7'}, {" 99", '7'}, {" 70", '7'},
      {"-10", '7'}, {"-- ", '7'}, {" --", '7'}, {"--0", '7'}, {"07 ", '7'}, {"07/", '7'},
      {"0 9", '7'}, {"0-0", '7'},
      {"070", '0'}, {"071", '0'}, {"07A", '0'}, {"099", '0'}, {"100", '0'}, {"999", '0'},
      {"ABC", '0'}, {"a00", '0'},
      {"\x80" "00", '0'},  // codes compare unsigned: 128 is above every digit
  };
  // clang-format on
  for (const auto& entry : cases) {
    EXPECT_EQ(opaqueFromCeiling(fixed<3>(entry.ceiling)), entry.code)
        << "ceiling '" << escapeBytes(entry.ceiling) << "'";
  }
}

TEST(CardCodec, ACardReaderReadsBlanksASignAndDigitsOverpunchesAndTheCoverDash) {
  const struct {
    const char* columns;
    bool signAllowed;
    std::optional<std::int32_t> value;
  } numbers[] = {
      {" 5", false, 5},
      {"05", false, 5},
      {"36", false, 36},
      {"00007", false, 7},
      {"  ", false, std::nullopt},
      {"5 ", false, std::nullopt},
      {"-5", false, std::nullopt},
      {"+5", false, std::nullopt},
      {"1A", false, std::nullopt},
      {"\t5", false, std::nullopt},
      {"**", false, std::nullopt},
      {"-05", true, -5},
      {" -5", true, -5},
      {"-15", true, -15},
      {" -0", true, 0},
      {"- 5", true, std::nullopt},
      {"--5", true, std::nullopt},
      {"  -", true, std::nullopt},
      {"-5 ", true, std::nullopt},
  };
  for (const auto& entry : numbers) {
    EXPECT_EQ(decodeCardNumber(entry.columns, entry.signAllowed), entry.value)
        << "'" << escapeBytes(entry.columns) << "'";
  }
  const struct {
    const char* code;
    std::optional<std::int32_t> value;
  } speeds[] = {
      {"12", 12},
      {" 5", 5},
      {"05", 5},
      {" 0", 0},
      {"}0", 100},
      {"}9", 109},
      {"J0", 110},
      {"N5", 155},
      {"R9", 199},
      {"  ", std::nullopt},
      {"5 ", std::nullopt},
      {"} ", std::nullopt},
      {"J,", std::nullopt},
      {"-5", std::nullopt},
      {" F", std::nullopt},
  };
  for (const auto& entry : speeds) {
    EXPECT_EQ(decodeWindSpeed(fixed<2>(entry.code)), entry.value) << "'" << entry.code << "'";
  }
  // The expansion writes a negative temperature with "-" in its lead;
  // cards made elsewhere may overpunch the lead instead, the letter's digit
  // standing for the hundreds.
  const struct {
    const char* columns;
    std::optional<std::int32_t> value;
  } temperatures[] = {
      {" 45", 45},
      {"105", 105},
      {"  0", 0},
      {" -0", 0},
      {"-15", -15},
      {"-05", -5},
      {"-99", -99},
      {"}15", -15},
      {"}05", -5},
      {"J05", -105},
      {"R99", -999},
      {"   ", std::nullopt},
      {"-5 ", std::nullopt},
      {"5  ", std::nullopt},
      {"J 5", std::nullopt},
      {"}5 ", std::nullopt},
      {"+45", std::nullopt},
      {"#FF", std::nullopt},
      {"--5", std::nullopt},
  };
  for (const auto& entry : temperatures) {
    const FixedText<3> columns = fixed<3>(entry.columns);
    EXPECT_EQ(decodeTemperature({columns[0], {columns[1], columns[2]}}), entry.value)
        << "'" << entry.columns << "'";
  }
  const struct {
    char code;
    std::optional<std::int32_t> value;
  } covers[] = {{'-', 10}, {'0', 0}, {'8', 8}, {'9', 9}, {' ', std::nullopt}, {'X', std::nullopt}};
  for (const auto& entry : covers) {
    EXPECT_EQ(decodeCover(entry.code), entry.value) << "'" << entry.code << "'";
  }
}

// Every value a card field carries, written right-aligned in its field as
// archives write it, goes to its code and comes back as itself.
TEST(CardCodec, EveryValueACardCarriesReadsBackFromItsCode) {
  auto rightAligned = [](std::int32_t value) {
    std::string text = std::to_string(value);
    return fixed<3>(std::string(3 - text.size(), ' ') + text);
  };
  for (std::int32_t speed = 0; speed <= 199; ++speed) {
    const Coded<FixedText<2>> coded = encodeWindSpeed(rightAligned(speed));
    ASSERT_FALSE(coded.failure) << speed;
    EXPECT_EQ(decodeWindSpeed(coded.code), speed) << "wind speed " << speed;
  }
  for (std::int32_t degrees = -99; degrees <= 999; ++degrees) {
    const Coded<TemperatureCode> coded = encodeTemperature(rightAligned(degrees));
    ASSERT_FALSE(coded.failure) << degrees;
    EXPECT_EQ(decodeTemperature(coded.code), degrees) << "temperature " << degrees;
  }
  for (std::int32_t cover = 0; cover <= 10; ++cover) {
    const FixedText<3> text = rightAligned(cover);
    EXPECT_EQ(decodeCover(encodeCover({text[1], text[2]})), cover) << "cover " << cover;
  }
}

}  // namespace
}  // namespace talven
