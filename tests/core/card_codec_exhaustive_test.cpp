// The code tables held to their rules: for every three-character text the
// wind speed and temperature codes the table builds are the codes (or the
// failure) that reading the text by the integer rule and coding the value
// give; and the cover code's one test of both columns gives the blank,
// the "10" and the second column of its rule for every two-character text;
// and the codes of a whole record, both fields looked up at once, are those
// of its rule for every text in either field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/card_codec.h"
#include "core/surface_record.h"
#include "support/exhaustive.h"

namespace talven {
namespace {

TEST(CardCodecExhaustive, TablesGiveTheRulesCodeForEveryText) {
  const std::string bytes = testing::exhaustiveBytes();
  long differing = 0;
  for (const char first : bytes) {
    for (const char second : bytes) {
      for (const char third : bytes) {
        const FixedText<3> text{first, second, third};
        const Coded<FixedText<2>> speed = encodeWindSpeed(text);
        const Coded<FixedText<2>> speedByRule = encodeWindSpeedByRule(text);
        const Coded<TemperatureCode> degrees = encodeTemperature(text);
        const Coded<TemperatureCode> degreesByRule = encodeTemperatureByRule(text);
        const bool same = speed.failure == speedByRule.failure &&
                          degrees.failure == degreesByRule.failure &&
                          (speed.failure || speed.code == speedByRule.code) &&
                          (degrees.failure || (degrees.code.lead == degreesByRule.code.lead &&
                                               degrees.code.tail == degreesByRule.code.tail));
        if (!same && ++differing <= 10) {
          ADD_FAILURE() << "codes differ for the text '" << std::string(asView(text)) << "'";
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(CardCodecExhaustive, CoverCodeIsItsRuleForEveryText) {
  const std::string bytes = testing::exhaustiveBytes();
  for (const char first : bytes) {
    for (const char second : bytes) {
      const FixedText<2> cover{first, second};
      const char byRule = isBlank(asView(cover)) ? ' ' : asView(cover) == "10" ? '-' : second;
      ASSERT_EQ(encodeCover(cover), byRule) << int(first) << " " << int(second);
    }
  }
}

// The codes of both fields taken at once, held to the rules taken one field
// after the other: every text as the wind speed beside a whole temperature,
// and as the temperature beside a whole speed; beside a blank and a failing
// field, the texts of the light alphabet, which reach every form.
TEST(CardCodecExhaustive, RecordCodesAreTheRulesCodesForEveryTextInEitherField) {
  long differing = 0;
  for (const char* other : {" 45", "   ", "1A2"}) {
    const std::string bytes =
        std::string(other) == " 45" ? testing::exhaustiveBytes() : testing::lightExhaustiveBytes();
    for (const char first : bytes) {
      for (const char second : bytes) {
        for (const char third : bytes) {
          for (const bool speedVaries : {true, false}) {
            RecordColumns columns;
            std::memcpy(columns.data(), "1234580010300   27 12 45 8 4", columns.size());
            const char varied[3] = {first, second, third};
            std::memcpy(columns.data() + (speedVaries ? 18 : 21), varied, 3);
            std::memcpy(columns.data() + (speedVaries ? 21 : 18), other, 3);
            CardCodes codes{};
            CardCodes codesByRule{};
            const auto fault = encodeCardCodes(columns.data(), codes);
            const auto faultByRule = encodeCardCodesByRule(columns.data(), codesByRule);
            const bool same = fault.has_value() == faultByRule.has_value() &&
                              (fault ? fault->number == faultByRule->number &&
                                           fault->firstColumn == faultByRule->firstColumn &&
                                           fault->characters() == faultByRule->characters()
                                     : codes.windSpeed == codesByRule.windSpeed &&
                                           codes.temperature.lead == codesByRule.temperature.lead &&
                                           codes.temperature.tail == codesByRule.temperature.tail &&
                                           codes.totalCover == codesByRule.totalCover &&
                                           codes.opaqueCover == codesByRule.opaqueCover);
            if (!same && ++differing <= 10) {
              ADD_FAILURE() << "record codes differ for '" << std::string(varied, 3) << "' as the "
                            << (speedVaries ? "wind speed" : "temperature") << " beside '" << other
                            << "'";
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace talven
