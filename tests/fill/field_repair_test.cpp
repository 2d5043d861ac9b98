// What each field becomes on its way to OUTPUT, case by case, and the
// plain form of every value a card carries.
#include "fill/field_repair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace talven::fill {
namespace {

// The length comes from the field's place in the record, so a two-column field such as
// wind_direction is compared as its two characters and nothing behind them in the buffer counts.
// The view points into outcome, which must outlive it.
std::string_view textOf(const FieldOutcome& outcome, ObservationField field) {
  return {outcome.text.data(), observationPlace(field).size()};
}

TEST(FieldRepair, EachTextBecomesWhatItsCaseSays) {
  struct Case {
    ObservationField field;
    std::string_view text;
    Repair repair;
    std::string_view written;
    // Compared only where isValid accepts the outcome, so in a row it rejects the 0 merely fills
    // the place.
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {ObservationField::windSpeed,     "   ", Repair::blank,      "   ", 0},
      {ObservationField::windSpeed,     " 12", Repair::asIs,       " 12", 12},
      {ObservationField::windSpeed,     "012", Repair::asIs,       "012", 12},
      {ObservationField::windSpeed,     "150", Repair::asIs,       "150", 150},
      {ObservationField::windSpeed,     "5  ", Repair::rewritten,  "  5", 5},    // its card code is blank
      {ObservationField::windSpeed,     " +5", Repair::rewritten,  "  5", 5},
      {ObservationField::windSpeed,     "#1F", Repair::rewritten,  " 31", 31},   // the based form
      {ObservationField::windSpeed,     "200", Repair::outOfRange, "   ", 0},
      {ObservationField::windSpeed,     " -5", Repair::outOfRange, "   ", 0},
      {ObservationField::windSpeed,     "1A2", Repair::unreadable, "   ", 0},   // the expansion stops on it
      {ObservationField::windSpeed,     "  -", Repair::unreadable, "   ", 0},   // a lone sign reads 0
      {ObservationField::windSpeed,     " , ", Repair::unreadable, "   ", 0},
      {ObservationField::temperature,   " 45", Repair::asIs,       " 45", 45},
      {ObservationField::temperature,   "-15", Repair::asIs,       "-15", -15},
      {ObservationField::temperature,   " -5", Repair::asIs,       " -5", -5},   // the card writes -05
      {ObservationField::temperature,   "-5 ", Repair::rewritten,  " -5", -5},
      {ObservationField::temperature,   "- 5", Repair::rewritten,  " -5", -5},
      {ObservationField::temperature,   "+5 ", Repair::rewritten,  "  5", 5},
      {ObservationField::temperature,   "1.5", Repair::unreadable, "   ", 0},
      {ObservationField::temperature,   "---", Repair::unreadable, "   ", 0},
      {ObservationField::windDirection, "27",  Repair::asIs,       "27", 27},
      {ObservationField::windDirection, " 5",  Repair::asIs,       " 5", 5},
      {ObservationField::windDirection, "00",  Repair::asIs,       "00", 0},
      {ObservationField::windDirection, "5 ",  Repair::rewritten,  "05", 5},
      {ObservationField::windDirection, "37",  Repair::outOfRange, "  ", 0},
      {ObservationField::windDirection, "-5",  Repair::outOfRange, "  ", 0},
      {ObservationField::windDirection, "A5",  Repair::unreadable, "  ", 0},
      {ObservationField::windDirection, "- ",  Repair::unreadable, "  ", 0},
      {ObservationField::ceiling,       "---", Repair::asIs,       "---", unlimitedCeiling},
      {ObservationField::ceiling,       "050", Repair::asIs,       "050", 50},
      {ObservationField::ceiling,       " 50", Repair::rewritten,  "050", 50},
      {ObservationField::ceiling,       "5  ", Repair::rewritten,  "005", 5},
      {ObservationField::ceiling,       "-10", Repair::outOfRange, "   ", 0},
      {ObservationField::ceiling,       "UNL", Repair::unreadable, "   ", 0},
      {ObservationField::ceiling,       "-- ", Repair::unreadable, "   ", 0},
      {ObservationField::totalCover,    " 8",  Repair::asIs,       " 8", 8},
      {ObservationField::totalCover,    "10",  Repair::asIs,       "10", 10},    // the card writes "-"
      {ObservationField::totalCover,    "8 ",  Repair::rewritten,  " 8", 8},     // the card writes a blank
      {ObservationField::totalCover,    "11",  Repair::outOfRange, "  ", 0},
      {ObservationField::opaqueCover,   "-1",  Repair::outOfRange, "  ", 0},
      {ObservationField::opaqueCover,   "X ",  Repair::unreadable, "  ", 0},
      {ObservationField::opaqueCover,   " -",  Repair::unreadable, "  ", 0},
  };
  // clang-format on
  const RepairTablesHandle tables = allocateRepairTables();
  for (const Case& c : cases) {
    char columns[28];
    // The record is blank but for the field under test, so the outcome can be traced to that text
    // alone. The case's text must be as wide as its field: a shorter one would leave blanks behind
    // it, a longer one would run into the next field's columns.
    std::memset(columns, ' ', sizeof columns);
    std::memcpy(columns + observationPlace(c.field).offset(), c.text.data(), c.text.size());
    RecordOutcome outcome;
    // The whole record goes through repairRecord, with one set of tables shared by the cases, and
    // valueIndex picks out the outcome of the one field. The test below takes the other way in,
    // repairByRule, which judges a single field without tables.
    repairRecord(*tables, columns, outcome);
    const FieldOutcome& field = outcome[valueIndex(c.field)];
    EXPECT_EQ(field.repair, c.repair) << observationPlace(c.field).name << " '" << c.text << "'";
    EXPECT_EQ(textOf(field, c.field), c.written)
        << observationPlace(c.field).name << " '" << c.text << "'";
    if (isValid(field)) {
      EXPECT_EQ(field.value, c.value) << "'" << c.text << "'";
    }
  }
}

// Every value a card carries has a plain form that reads back as itself:
// the form in which OUTPUT writes a rewritten or a filled value.
TEST(FieldRepair, ThePlainFormOfEveryValueACardCarriesIsValid) {
  struct Range {
    ObservationField field;
    int lowest;
    int highest;
  };
  // 37, 200 and 11 are out of range in the cases above, so these ranges stop one below them. For
  // temperature the columns set the ends: -99 and 999 are the lowest and highest numbers that
  // three characters can show. The unlimited ceiling's --- has its own row above.
  const Range ranges[] = {
      {ObservationField::ceiling, 0, 999},   {ObservationField::windDirection, 0, 36},
      {ObservationField::windSpeed, 0, 199}, {ObservationField::temperature, -99, 999},
      {ObservationField::totalCover, 0, 10}, {ObservationField::opaqueCover, 0, 10}};
  for (const Range& range : ranges) {
    for (int value = range.lowest; value <= range.highest; ++value) {
      // Three characters hold the widest field and leave no room for a terminator. A ceiling of 5
      // becomes 005, a direction of 5 becomes 05 and a wind speed of 5 is set behind two blanks,
      // the same forms the rewritten rows above expect.
      char text[3];
      writePlainForm(range.field, value, text);
      const FieldOutcome outcome = repairByRule(range.field, text);
      // It is not enough that the form reads as a number: were it rewritten, a value written by
      // one run would be changed again by the next. ASSERT ends the test at the first bad value,
      // so a broken range does not print hundreds of failures.
      ASSERT_EQ(outcome.repair, Repair::asIs) << observationPlace(range.field).name << " " << value;
      EXPECT_EQ(outcome.value, value) << observationPlace(range.field).name;
    }
  }
}

}  // namespace
}  // namespace talven::fill
