// The code tables held to their rules: for every three-character text the
// wind speed and temperature codes the table builds are the codes (or the
// failure) that reading the text by the integer rule and coding the value
// give; and the cover code's one test of both columns gives the blank,
// the "10" and the second column of its rule for every two-character text.
#include <gtest/gtest.h>

#include <string>

#include "expand/field_codes.h"
#include "support/exhaustive.h"

namespace talven {
namespace {

TEST(FieldCodesExhaustive, TablesGiveTheRulesCodeForEveryText) {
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

TEST(FieldCodesExhaustive, CoverCodeIsItsRuleForEveryText) {
  const std::string bytes = testing::exhaustiveBytes();
  for (const char first : bytes) {
    for (const char second : bytes) {
      const FixedText<2> cover{first, second};
      const char byRule = isBlank(asView(cover)) ? ' ' : asView(cover) == "10" ? '-' : second;
      ASSERT_EQ(encodeCover(cover), byRule) << int(first) << " " << int(second);
    }
  }
}

}  // namespace
}  // namespace talven
