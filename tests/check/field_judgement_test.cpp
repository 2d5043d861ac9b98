// Which values a card carries as themselves, which it does not, and which
// fields stop the expansion.
#include "check/field_judgement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace talven::check {
namespace {

class FieldJudgement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables = std::make_unique<FieldJudge>();
    prepareFieldJudge(*tables);
    rulesOnly = std::make_unique<FieldJudge>();
    prepareRulesOnlyJudge(*rulesOnly);
  }
  static inline std::unique_ptr<FieldJudge> tables;
  static inline std::unique_ptr<FieldJudge> rulesOnly;

  // Columns 14-28 of a line, cut by the rules.
  static RecordJudgement judged(std::string_view fields, const FieldJudge& judge) {
    const std::string line = "1473589010100" + std::string(fields);
    SurfaceRecord record;
    RuleFailure failure;
    EXPECT_TRUE(cutRecord(line, 7, record, failure));
    RecordJudgement judgement;
    judgeRecord(judge, record, 7, judgement);
    return judgement;
  }
  static RecordJudgement judged(std::string_view fields) { return judged(fields, *tables); }
};

TEST_F(FieldJudgement, ValidValuesAreTheOnesTheCardCarriesAsThemselves) {
  struct Case {
    std::string_view fields;  // ceiling, direction, speed, temperature, total, opaque
    std::uint8_t valid;
    int mismatches;
  };
  constexpr std::uint8_t all = everyFieldValid;
  for (const Case& c : {
           Case{"10027 12 45 8 4", all, 0},
           Case{"---00  0 45 8 4", all | calmHour, 0},             // a calm, unlimited ceiling
           Case{"---00  5 45 8 4", all, 0},                        // direction 0, no calm
           Case{"---01  0 45 8 4", all, 0},                        // speed 0, no calm
           Case{"10027199-15 8 4", all, 0},                        // overpunch R9, minus lead
           Case{"10027 12 -5 8 4", all, 0},                        // written -05
           Case{"10027200 45 8 4", all & ~windSpeedValid, 1},      // 200 has no code
           Case{"100275   45 8 4", all & ~windSpeedValid, 1},      // left-aligned: blank code
           Case{"10027-10 45 8 4", all & ~windSpeedValid, 1},      // the sign is lost
           Case{"10027#0F 45 8 4", all & ~windSpeedValid, 1},      // based form
           Case{"10027 12-5  8 4", all & ~temperatureValid, 1},    // '-5 ' on the card
           Case{"10027 12 45 8  ", all, 0},                        // cloud from the total alone
           Case{"10027 12 45   4", all, 0},                        // or the opaque alone
           Case{"10027 12 458 8 ", all & ~cloudCoverValid, 2},     // '8 ' covers write blank
           Case{"10027 12 4511  ", all & ~cloudCoverValid, 1},     // 11 tenths is no cover
           Case{"10027 12 4510  ", all, 0},                        // overcast
           Case{"10037 12 45 8 4", all & ~windDirectionValid, 0},  // above 36
           Case{"1005  12 45 8 4", all & ~windDirectionValid, 1},  // left-aligned direction
           Case{" 5027 12 45 8 4", all & ~ceilingValid, 0},
           Case{"               ", 0, 0},
       }) {
    const RecordJudgement judgement = judged(c.fields);
    EXPECT_EQ(judgement.validFields, c.valid) << "'" << c.fields << "'";
    EXPECT_EQ(judgement.mismatchCount, c.mismatches) << "'" << c.fields << "'";
    EXPECT_EQ(judgement.stopCount, 0) << "'" << c.fields << "'";
  }
}

TEST_F(FieldJudgement, ALeftAlignedSpeedIsShownWithItsBlankCardCode) {
  const RecordJudgement judgement = judged("100275   45 8 4");
  ASSERT_EQ(judgement.mismatchCount, 1);
  const Mismatch& mismatch = judgement.mismatches[0];
  EXPECT_EQ(mismatch.field, ObservationField::windSpeed);
  EXPECT_EQ(mismatch.line, 7);
  EXPECT_EQ(mismatch.value, 5);
  EXPECT_EQ(std::string(mismatch.card.data(), static_cast<std::size_t>(mismatch.cardWidth)), "  ");
}

TEST_F(FieldJudgement, FieldsThatStopTheExpansionAreReportedAsTalvenReportsThem) {
  const RecordJudgement judgement = judged("100271A2A 5 8 4");
  ASSERT_EQ(judgement.stopCount, 2);
  EXPECT_EQ(judgement.stops[0].errorNumber, 6101);
  EXPECT_EQ(judgement.stops[0].words(),
            "INVALID CHARACTER IN INTEGER FIELD, LINE 7, COLUMNS 19-21: '1A2'");
  EXPECT_EQ(judgement.stops[1].words(),
            "INVALID CHARACTER IN INTEGER FIELD, LINE 7, COLUMNS 22-24: 'A 5'");
}

TEST_F(FieldJudgement, RangeNotesAreWarningsOnTheValues) {
  auto notes = [&](std::string_view fields) { return judged(fields).notes; };
  auto bit = [](NoteKind kind) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
  };
  // The limits belong to the notes, as a preprocessor's audit flags them.
  EXPECT_EQ(notes("10027 12-22 8 4"), bit(NoteKind::coldTemperature));
  EXPECT_EQ(notes("10027 12104 8 4"), bit(NoteKind::hotTemperature));
  EXPECT_EQ(notes("10027 12-21 8 4"), 0);
  EXPECT_EQ(notes("10027 12103 8 4"), 0);
  EXPECT_EQ(notes("10027 98 45 8 4"), bit(NoteKind::strongWind));
  EXPECT_EQ(notes("10038 12 45 8 4"), bit(NoteKind::highDirection));
  EXPECT_EQ(notes("10036 12 45 8 4"), 0);
  EXPECT_EQ(notes("10027  0 45 8 4"), bit(NoteKind::directionWithoutSpeed));
  EXPECT_EQ(notes("10000  5 45 8 4"), bit(NoteKind::speedWithoutDirection));
  EXPECT_EQ(notes("10000  0 45 8 4"), 0);  // a calm
  EXPECT_EQ(notes("10027 97-21 8 4"), 0);
}

// The tables hold the rules' answers for every text of blanks, digits and
// signs; a few other texts go to the rules either way.
TEST_F(FieldJudgement, TheTablesAgreeWithTheRulesForEveryPlainText) {
  constexpr std::string_view characters = "0123456789 -+#A";
  std::string fields = "10027 12 45 8 4";
  for (const char a : characters) {
    for (const char b : characters) {
      for (const char c : characters) {
        for (const std::size_t at : {std::size_t{5}, std::size_t{8}}) {
          std::string tried = fields;
          tried[at] = a;
          tried[at + 1] = b;
          tried[at + 2] = c;
          const RecordJudgement fast = judged(tried, *tables);
          const RecordJudgement slow = judged(tried, *rulesOnly);
          ASSERT_EQ(fast.validFields, slow.validFields) << "'" << tried << "'";
          ASSERT_EQ(fast.mismatchCount, slow.mismatchCount) << "'" << tried << "'";
          ASSERT_EQ(fast.stopCount, slow.stopCount) << "'" << tried << "'";
          ASSERT_EQ(fast.notes, slow.notes) << "'" << tried << "'";
        }
        std::string covers = fields;
        covers[11] = a;
        covers[12] = b;
        covers[2] = c;
        const RecordJudgement fast = judged(covers, *tables);
        const RecordJudgement slow = judged(covers, *rulesOnly);
        ASSERT_EQ(fast.validFields, slow.validFields) << "'" << covers << "'";
        ASSERT_EQ(fast.mismatchCount, slow.mismatchCount) << "'" << covers << "'";
      }
    }
  }
}

}  // namespace
}  // namespace talven::check
