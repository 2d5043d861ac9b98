// What each field becomes on its way to OUTPUT, case by case, and the
// plain form of every value a card carries.
#include "fill/field_repair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace talven::fill {
namespace {

// The view is cut to the width of the field, so a two-column field is compared without the spare
// character behind it. It points into the outcome, which has to outlive it.
std::string_view textOf(const FieldOutcome& outcome, Field field) {
  return {outcome.text.data(), static_cast<std::size_t>(placeOf(field).width)};
}

// Each text stands alone in an otherwise blank record, so no neighbouring field can affect what
// becomes of it. In "#1F" the digits count in sixteens: 1 * 16 + 15 = 31, written right-aligned as
// " 31".
TEST(FieldRepair, EachTextBecomesWhatItsCaseSays) {
  struct Case {
    Field field;
    std::string_view text;
    Repair repair;
    std::string_view written;
    // Compared only where isValid accepts the outcome. In the blank, out-of-range and unreadable
    // rows the 0 is a filler, not a value the field is said to have.
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {Field::windSpeed,     "   ", Repair::blank,      "   ", 0},
      {Field::windSpeed,     " 12", Repair::asIs,       " 12", 12},
      {Field::windSpeed,     "012", Repair::asIs,       "012", 12},
      {Field::windSpeed,     "150", Repair::asIs,       "150", 150},
      {Field::windSpeed,     "5  ", Repair::rewritten,  "  5", 5},    // its card code is blank
      {Field::windSpeed,     " +5", Repair::rewritten,  "  5", 5},
      {Field::windSpeed,     "#1F", Repair::rewritten,  " 31", 31},   // the based form
      {Field::windSpeed,     "200", Repair::outOfRange, "   ", 0},
      {Field::windSpeed,     " -5", Repair::outOfRange, "   ", 0},
      {Field::windSpeed,     "1A2", Repair::unreadable, "   ", 0},   // the expansion stops on it
      {Field::windSpeed,     "  -", Repair::unreadable, "   ", 0},   // a lone sign reads 0
      {Field::windSpeed,     " , ", Repair::unreadable, "   ", 0},
      {Field::temperature,   " 45", Repair::asIs,       " 45", 45},
      {Field::temperature,   "-15", Repair::asIs,       "-15", -15},
      {Field::temperature,   " -5", Repair::asIs,       " -5", -5},   // the card writes -05
      {Field::temperature,   "-5 ", Repair::rewritten,  " -5", -5},
      {Field::temperature,   "- 5", Repair::rewritten,  " -5", -5},
      {Field::temperature,   "+5 ", Repair::rewritten,  "  5", 5},
      {Field::temperature,   "1.5", Repair::unreadable, "   ", 0},
      {Field::temperature,   "---", Repair::unreadable, "   ", 0},
      {Field::windDirection, "27",  Repair::asIs,       "27", 27},
      {Field::windDirection, " 5",  Repair::asIs,       " 5", 5},
      {Field::windDirection, "00",  Repair::asIs,       "00", 0},
      {Field::windDirection, "5 ",  Repair::rewritten,  "05", 5},
      {Field::windDirection, "37",  Repair::outOfRange, "  ", 0},
      {Field::windDirection, "-5",  Repair::outOfRange, "  ", 0},
      {Field::windDirection, "A5",  Repair::unreadable, "  ", 0},
      {Field::windDirection, "- ",  Repair::unreadable, "  ", 0},
      {Field::ceiling,       "---", Repair::asIs,       "---", unlimitedCeiling},
      {Field::ceiling,       "050", Repair::asIs,       "050", 50},
      {Field::ceiling,       " 50", Repair::rewritten,  "050", 50},
      {Field::ceiling,       "5  ", Repair::rewritten,  "005", 5},
      {Field::ceiling,       "-10", Repair::outOfRange, "   ", 0},
      {Field::ceiling,       "UNL", Repair::unreadable, "   ", 0},
      {Field::ceiling,       "-- ", Repair::unreadable, "   ", 0},
      {Field::totalCover,    " 8",  Repair::asIs,       " 8", 8},
      {Field::totalCover,    "10",  Repair::asIs,       "10", 10},    // the card writes "-"
      {Field::totalCover,    "8 ",  Repair::rewritten,  " 8", 8},     // the card writes a blank
      {Field::totalCover,    "11",  Repair::outOfRange, "  ", 0},
      {Field::opaqueCover,   "-1",  Repair::outOfRange, "  ", 0},
      {Field::opaqueCover,   "X ",  Repair::unreadable, "  ", 0},
      {Field::opaqueCover,   " -",  Repair::unreadable, "  ", 0},
  };
  // clang-format on
  const RepairTablesHandle tables = allocateRepairTables();
  for (const Case& c : cases) {
    char columns[28];
    // The buffer has no terminator and repairRecord is given no length, so it must hold all 28
    // columns of a record.
    std::memset(columns, ' ', sizeof columns);
    // The text has to be as wide as its field: a longer one would run into the next field, a
    // shorter one would be padded with blanks on the right.
    std::memcpy(columns + placeOf(c.field).start, c.text.data(), c.text.size());
    RecordOutcome outcome;
    repairRecord(*tables, columns, outcome);
    const FieldOutcome& field = outcome[static_cast<std::size_t>(c.field)];
    EXPECT_EQ(field.repair, c.repair) << placeOf(c.field).name << " '" << c.text << "'";
    EXPECT_EQ(textOf(field, c.field), c.written) << placeOf(c.field).name << " '" << c.text << "'";
    // The EXPECTs above do not end the loop, so one wrong row still lets the later rows be tested.
    if (isValid(field)) {
      EXPECT_EQ(field.value, c.value) << "'" << c.text << "'";
    }
  }
}

// Every value a card carries has a plain form that reads back as itself:
// the form in which OUTPUT writes a rewritten or a filled value.
TEST(FieldRepair, ThePlainFormOfEveryValueACardCarriesIsValid) {
  struct Range {
    Field field;
    int lowest;
    // Inclusive, as is the lowest.
    int highest;
  };
  // The upper ends meet the refusals in the table above: 36 is the last direction before the
  // refused 37, 199 the last speed before 200, and 10 the last cover before 11.
  const Range ranges[] = {{Field::ceiling, 0, 999},   {Field::windDirection, 0, 36},
                          {Field::windSpeed, 0, 199}, {Field::temperature, -99, 999},
                          {Field::totalCover, 0, 10}, {Field::opaqueCover, 0, 10}};
  for (const Range& range : ranges) {
    for (int value = range.lowest; value <= range.highest; ++value) {
      // Wide enough for the widest field. For a two-column field the third character stays unset,
      // so nothing may read past the field's width.
      char text[3];
      writePlainForm(range.field, value, text);
      const FieldOutcome outcome = repairByRule(range.field, text);
      // Only asIs will do, not rewritten: a plain form that was itself repaired again would make a
      // second pass over OUTPUT change it.
      ASSERT_EQ(outcome.repair, Repair::asIs) << placeOf(range.field).name << " " << value;
      // Being valid is not enough, since a form that holds another number would also pass as it
      // stands.
      EXPECT_EQ(outcome.value, value) << placeOf(range.field).name;
    }
  }
}

}  // namespace
}  // namespace talven::fill
