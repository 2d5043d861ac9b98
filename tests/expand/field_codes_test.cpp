// The card codes of the expansion, case by case: wind speed overpunching,
// the temperature's sign column, the cloud-cover characters and the opaque
// cover derived from the ceiling. A wind speed or temperature that is not a
// whole number stops the run; here the stop becomes an exception so its
// number, tag and name can be checked.
#include "expand/field_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/program_runner.h"
#include "support/stop_capture.h"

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

// Every test here can meet the error stop; none may end the test process.
class FieldCodes : public ::testing::Test {
 private:
  testing::StopCapture capture_;
};

template <typename Conversion>
testing::StopCaught stopOf(Conversion conversion) {
  try {
    conversion();
  } catch (const testing::StopCaught& stopped) {
    return stopped;
  }
  ADD_FAILURE() << "the run was not stopped";
  return testing::StopCaught{ErrorNumber::readFailed, Operation::write, "", ""};
}

TEST_F(FieldCodes, WindSpeedKeepsTwoColumnsUpTo99AndOverpunchesFrom100) {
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
  for (const auto& entry : cases) {
    EXPECT_EQ(escapeBytes(shown(encodeWindSpeed(fixed<3>(entry.speed)))), escapeBytes(entry.code))
        << "wind speed '" << entry.speed << "'";
  }
}

TEST_F(FieldCodes, NegativeTemperatureGetsItsSignColumnAndNeverADoubleMinus) {
  const struct {
    const char* temperature;
    char lead;
    const char* tail;
  } cases[] = {
      {"   ", ' ', "  "},  // missing: not read as a number
      {" 45", ' ', "45"}, {"105", '1', "05"}, {" 99", ' ', "99"}, {"  0", ' ', " 0"},
      {"  7", ' ', " 7"}, {"+7 ", '+', "7 "},
      {"-15", '-', "15"}, {"-99", '-', "99"}, {"-5 ", '-', "5 "}, {"- 5", '-', " 5"},
      // A minus sign standing second would read '--5' in columns 47-49,
      // which card readers decode as +5; it becomes a zero.
      {" -5", '-', "05"}, {" -1", '-', "01"}, {" -9", '-', "09"},
      // Zero is not negative: the text's own columns are kept.
      {" -0", ' ', "-0"}, {"-0 ", '-', "0 "}, {"  -", ' ', " -"},
  };
  for (const auto& entry : cases) {
    const TemperatureCode code = encodeTemperature(fixed<3>(entry.temperature));
    EXPECT_EQ(code.lead, entry.lead) << "temperature '" << entry.temperature << "'";
    EXPECT_EQ(shown(code.tail), entry.tail) << "temperature '" << entry.temperature << "'";
  }
}

TEST_F(FieldCodes, TextThatIsNotAWholeNumberStopsWithReadInternal) {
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
    for (const testing::StopCaught& stopped : {stopOf([&] { encodeWindSpeed(text); }),
                                   stopOf([&] { encodeTemperature(text); })}) {
      EXPECT_EQ(stopped.number, entry.number) << "'" << entry.text << "'";
      EXPECT_EQ(stopped.operation, Operation::read) << "'" << entry.text << "'";
      EXPECT_EQ(stopped.name, "internal") << "'" << entry.text << "'";
    }
  }
}

TEST_F(FieldCodes, StopReportNamesTheRecordLineAndTheFieldColumns) {
  const testing::StopCaught speed = stopOf([] { encodeWindSpeed(fixed<3>("1A2"), 3); });
  EXPECT_EQ(escapeBytes(speed.report),
            escapeBytes("\r\nrun-time error F6101: READ(internal)\r\n"
                        "- INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 19-21: '1A2'\r\n"));
  const testing::StopCaught temperature = stopOf([] { encodeTemperature(fixed<3>("---"), 12); });
  EXPECT_EQ(escapeBytes(temperature.report),
            escapeBytes("\r\nrun-time error F6101: READ(internal)\r\n"
                        "- INVALID CHARACTER IN INTEGER FIELD, LINE 12, COLUMNS 22-24: '---'\r\n"));
}

TEST_F(FieldCodes, CoverIsItsSecondColumnExceptTenAndBlank) {
  const struct {
    const char* cover;
    char code;
  } cases[] = {
      {"  ", ' '}, {"10", '-'}, {" 8", '8'}, {"08", '8'}, {"8 ", ' '}, {" 0", '0'},
      {"00", '0'}, {"01", '1'}, {"11", '1'}, {"1 ", ' '}, {" 1", '1'}, {"-1", '1'},
      {"0-", '-'}, {"X9", '9'}, {"\t ", ' '}, {" \t", '\t'},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(encodeCover(fixed<2>(entry.cover)), entry.code)
        << "cover '" << escapeBytes(entry.cover) << "'";
  }
}

TEST_F(FieldCodes, OpaqueFromCeilingComparesTheTextWithSeventy) {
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
  for (const auto& entry : cases) {
    EXPECT_EQ(opaqueFromCeiling(fixed<3>(entry.ceiling)), entry.code)
        << "ceiling '" << escapeBytes(entry.ceiling) << "'";
  }
}

}  // namespace
}  // namespace talven
