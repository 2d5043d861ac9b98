// Every text of every field, held to what the fill promises of it: copied
// exactly when talven-check judges it valid, else written blank or in a
// plain form that talven-check judges valid and that holds the value the
// field rules read; blank never read as 0; a valid 0 of the wind the half
// of a calm talven-check counts. The tables answer as the rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/completeness.h"
#include "core/field_judgement.h"
#include "core/input_line.h"
#include "core/integer_field.h"
#include "fill/field_repair.h"
#include "support/exhaustive.h"

namespace talven::fill {
namespace {

// talven-check's valid bit for the field, the record's other fields blank.
std::uint8_t checkBitOf(ObservationField field) {
  switch (field) {
    case ObservationField::ceiling: return ceilingValid;
    case ObservationField::windDirection: return windDirectionValid;
    case ObservationField::windSpeed: return windSpeedValid;
    case ObservationField::temperature: return temperatureValid;
    default: return cloudCoverValid;
  }
}

struct Judges {
  RepairTablesHandle tables = allocateRepairTables();
  std::unique_ptr<FieldJudge> judge = std::make_unique<FieldJudge>();
  Judges() { prepareFieldJudge(*judge); }
};

void holdText(const Judges& judges, ObservationField field, std::string_view text) {
  const FieldPlace& place = observationPlace(field);
  char columns[28];
  std::memset(columns, ' ', sizeof columns);
  std::memcpy(columns, "1473589060100", 13);
  // The other wind field a valid 0, so that the record is a calm when this
  // one is a valid 0 too.
  const bool wind =
      field == ObservationField::windDirection || field == ObservationField::windSpeed;
  if (field == ObservationField::windDirection)
    std::memcpy(columns + observationPlace(ObservationField::windSpeed).offset(), "  0", 3);
  if (field == ObservationField::windSpeed)
    std::memcpy(columns + observationPlace(ObservationField::windDirection).offset(), "00", 2);
  std::memcpy(columns + place.offset(), text.data(), text.size());
  SurfaceRecord record;
  ASSERT_FALSE(cutSurfaceRecord(std::string_view(columns, 28), record));
  RecordJudgement judgement;
  judgeRecord(*judges.judge, record, 1, judgement);
  const bool validForCheck = (judgement.validFields & checkBitOf(field)) != 0;
  const bool calmForCheck = (judgement.validFields & calmHour) != 0;

  RecordOutcome outcome;
  repairRecord(*judges.tables, columns, outcome);
  const FieldOutcome& repaired = outcome[valueIndex(field)];
  const std::string shown = std::string(place.name) + " '" + std::string(text) + "'";
  ASSERT_EQ(repaired.repair == Repair::asIs, validForCheck) << shown;
  const RecordValidity validity = recordValidity(*judges.tables, columns);
  ASSERT_EQ(wind && validity.calm, calmForCheck) << shown;
  const FieldOutcome byRule = repairByRule(field, columns + place.offset());
  ASSERT_TRUE(byRule.repair == repaired.repair && byRule.value == repaired.value &&
              std::memcmp(byRule.text.data(), repaired.text.data(), text.size()) == 0)
      << shown;
  const std::string_view written(repaired.text.data(), text.size());
  const bool blankInput = text.find_first_not_of(' ') == std::string_view::npos;
  ASSERT_EQ(repaired.repair == Repair::blank, blankInput) << shown;
  switch (repaired.repair) {
    case Repair::asIs: ASSERT_EQ(written, text) << shown; break;
    case Repair::rewritten: {
      ASSERT_TRUE(isValidValue(field, repaired.text.data())) << shown;
      InputLine line{text, 0};
      const IntegerRead read = readIntegerField(line, static_cast<int>(text.size()));
      ASSERT_FALSE(read.failure) << shown;
      ASSERT_EQ(read.value, repaired.value) << shown;
      break;
    }
    default: ASSERT_EQ(written.find_first_not_of(' '), std::string_view::npos) << shown;
  }
}

TEST(FieldRepairExhaustive, EveryTwoColumnTextOfEveryByte) {
  const Judges judges;
  const std::string bytes = testing::exhaustiveBytes();
  for (const ObservationField field :
       {ObservationField::windDirection, ObservationField::totalCover,
        ObservationField::opaqueCover}) {
    for (const char first : bytes) {
      for (const char second : bytes) {
        // A line's characters end at CR or LF: no field holds one.
        if (first == '\r' || first == '\n' || second == '\r' || second == '\n') continue;
        const char text[2] = {first, second};
        holdText(judges, field, std::string_view(text, 2));
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(FieldRepairExhaustive, EveryThreeColumnTextOfTheTellingBytes) {
  const Judges judges;
  const std::string bytes = testing::lightExhaustiveBytes();
  for (const ObservationField field :
       {ObservationField::ceiling, ObservationField::windSpeed, ObservationField::temperature}) {
    for (const char first : bytes) {
      for (const char second : bytes) {
        for (const char third : bytes) {
          const char text[3] = {first, second, third};
          holdText(judges, field, std::string_view(text, 3));
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace talven::fill
