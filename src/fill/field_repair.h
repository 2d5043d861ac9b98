// Steps 6 and 7 of the fill: what becomes of each value field of a record
// on its way to OUTPUT. A field valid as it stands is copied; a value whose
// card field would not read back is written in its plain form; a value no
// card carries, and a field that is no number (or stops the expansion), is
// written blank. Afterwards every value field is blank or valid.
//
// The texts made of digits, blanks and signs, which are nearly all of a
// file's, are answered from tables worked out once by the same rules; any
// other text goes to the rules each time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/card_codec.h"
#include "core/field_judgement.h"
#include "core/record_layouts.h"

namespace talven::fill {

// The value fields of a record, in the order of their columns.
enum class Field : std::uint8_t {
  ceiling,
  windDirection,
  windSpeed,
  temperature,
  totalCover,
  opaqueCover
};
inline constexpr int fieldCount = valueFieldCount;

// A value field's place in the record's columns, from the observation's
// layout, and its name in the log.
struct ValuePlace {
  int start;  // 0-based column of the record
  int width;
  std::string_view name;  // as the log names it
};

constexpr ObservationField observationFieldOf(Field field) {
  return valueField(static_cast<std::size_t>(field));
}

inline constexpr std::array<ValuePlace, fieldCount> valuePlaces = [] {
  std::array<ValuePlace, fieldCount> places{};
  for (int index = 0; index < fieldCount; ++index) {
    const auto& place = observationPlace(observationFieldOf(static_cast<Field>(index)));
    places[static_cast<std::size_t>(index)] = {
        place.offset(), place.width, csvFieldName(observationFieldOf(static_cast<Field>(index)))};
  }
  return places;
}();

constexpr const ValuePlace& placeOf(Field field) {
  return valuePlaces[static_cast<std::size_t>(field)];
}

// Whether a value field is valid as it stands: the core's judgement, the
// one talven-check counts by.
inline bool validAsItStands(Field field, const char* text) {
  return isValidValue(observationFieldOf(field), text);
}

enum class Repair : std::uint8_t {
  blank,       // missing in the input
  asIs,        // valid as it stands: copied
  rewritten,   // its value in the plain form, which reads back
  outOfRange,  // a value no form of the card carries: blanked
  unreadable,  // no number, or one the expansion stops on: blanked
};

inline constexpr std::int16_t unlimitedCeiling = -1;  // the value of "---"

// What a field becomes.
struct FieldOutcome {
  std::int16_t value = 0;  // asIs or rewritten: the value, or unlimitedCeiling
  Repair repair = Repair::blank;
  std::array<char, 3> text{' ', ' ', ' '};  // what OUTPUT gets, the field's width of it
};

inline bool isValid(const FieldOutcome& outcome) {
  return outcome.repair == Repair::asIs || outcome.repair == Repair::rewritten;
}

// The plain form of a value, the way OUTPUT writes a rewritten or filled
// one: a ceiling three digits, a wind direction two, the others right-
// aligned with blanks. `out` gets the field's width of characters.
void writePlainForm(Field field, std::int32_t value, char* out);

// The outcome of a field by the rules, for any text of the field's width.
FieldOutcome repairByRule(Field field, const char* text);

// The outcomes of the texts of digits, blanks and signs, each worked out
// by repairByRule the first time it is met: a three-column field's text at
// its place of 12 bits, a two-column one's at its place of 8 (the
// characters' classes, four bits each). A file holds a few hundred such
// texts, so a run works out only those and keeps only their pages.
struct KnownOutcome {
  FieldOutcome outcome;
  bool known;  // worked out
};
static_assert(sizeof(KnownOutcome) == 8, "eight outcomes to a cache line");
struct RepairTables {
  std::array<std::array<KnownOutcome, plainNumberPlaces>, fieldCount> outcomes;
  // Whether each text is valid as it stands and once repaired, a byte a
  // text (validityKnown and the bits below): all a record's first reading
  // asks, from tables small enough to stay in the processor's cache.
  std::array<std::array<std::uint8_t, plainNumberPlaces>, fieldCount> validities;
};

struct FreeRepairTables {
  void operator()(RepairTables* tables) const;
};
using RepairTablesHandle = std::unique_ptr<RepairTables, FreeRepairTables>;

// Every outcome yet to be worked out, no page yet in memory; empty when
// there is no memory.
RepairTablesHandle allocateRepairTables();

// A field's text's place in the tables: its characters' classes; false
// for a text with a character of no plain number.
template <Field field>
inline bool plainTextPlace(const char* recordColumns, std::size_t& index) {
  constexpr ValuePlace place = placeOf(field);
  const char* text = recordColumns + place.start;
  bool other = false;
  index = 0;
  for (int column = 0; column < place.width; ++column) {
    const std::uint8_t characterClass =
        numberCharacterClass[static_cast<unsigned char>(text[column])];
    other = other || characterClass == otherCharacter;
    index = index << 4 | characterClass;
  }
  return !other;
}

// A field's outcome: from the tables for a text of digits, blanks and
// signs (the characters' classes of the core's card codes), else by rule.
template <Field field>
inline FieldOutcome repairField(RepairTables& tables, const char* recordColumns) {
  const char* text = recordColumns + placeOf(field).start;
  std::size_t index = 0;
  if (!plainTextPlace<field>(recordColumns, index)) [[unlikely]]
    return repairByRule(field, text);
  KnownOutcome& entry = tables.outcomes[static_cast<std::size_t>(field)][index];
  if (!entry.known) [[unlikely]] {
    entry.outcome = repairByRule(field, text);
    entry.known = true;
  }
  return entry.outcome;
}

// A whole record's six outcomes, from its 28 record columns.
using RecordOutcome = std::array<FieldOutcome, fieldCount>;
inline void repairRecord(RepairTables& tables, const char* recordColumns, RecordOutcome& outcome) {
  outcome[0] = repairField<Field::ceiling>(tables, recordColumns);
  outcome[1] = repairField<Field::windDirection>(tables, recordColumns);
  outcome[2] = repairField<Field::windSpeed>(tables, recordColumns);
  outcome[3] = repairField<Field::temperature>(tables, recordColumns);
  outcome[4] = repairField<Field::totalCover>(tables, recordColumns);
  outcome[5] = repairField<Field::opaqueCover>(tables, recordColumns);
}

// Which fields of a record are valid, a bit each (1 << Field).
struct RecordValidity {
  std::uint8_t asItStands = 0;    // copied as they are
  std::uint8_t onceRepaired = 0;  // as OUTPUT writes them: copied or rewritten
  bool calm = false;              // a wind direction and speed of 0, both valid as they stand
};

// The fields of a mask of them.
constexpr int fieldsIn(std::uint8_t fields) {
  int count = 0;
  for (; fields != 0; fields &= static_cast<std::uint8_t>(fields - 1)) ++count;
  return count;
}

inline constexpr std::uint8_t validityKnown = 1;
inline constexpr std::uint8_t validAsItStandsBit = 2;
inline constexpr std::uint8_t validOnceRepairedBit = 4;
inline constexpr std::uint8_t validZeroBit = 8;  // a valid 0: of a wind field, half a calm

inline std::uint8_t validityBits(const FieldOutcome& outcome) {
  return static_cast<std::uint8_t>(validityKnown |
                                   (outcome.repair == Repair::asIs ? validAsItStandsBit : 0) |
                                   (isValid(outcome) ? validOnceRepairedBit : 0) |
                                   (isValid(outcome) && outcome.value == 0 ? validZeroBit : 0));
}

// The field's bits of the tables (validityKnown and the bits above).
template <Field field>
inline std::uint8_t addFieldValidity(RepairTables& tables, const char* recordColumns,
                                     RecordValidity& validity) {
  std::size_t index = 0;
  std::uint8_t bits = 0;
  if (plainTextPlace<field>(recordColumns, index)) [[likely]] {
    std::uint8_t& known = tables.validities[static_cast<std::size_t>(field)][index];
    if (known == 0) [[unlikely]]
      known = validityBits(repairField<field>(tables, recordColumns));
    bits = known;
  } else {
    bits = validityBits(repairByRule(field, recordColumns + placeOf(field).start));
  }
  constexpr auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(field));
  if ((bits & validAsItStandsBit) != 0) validity.asItStands |= bit;
  if ((bits & validOnceRepairedBit) != 0) validity.onceRepaired |= bit;
  return bits;
}

// Kept inline in the placing pass, once a record: a call of its own costs
// as much as its lookups.
[[gnu::always_inline]] inline RecordValidity recordValidity(RepairTables& tables,
                                                            const char* recordColumns) {
  RecordValidity validity;
  addFieldValidity<Field::ceiling>(tables, recordColumns, validity);
  const std::uint8_t direction =
      addFieldValidity<Field::windDirection>(tables, recordColumns, validity);
  const std::uint8_t speed = addFieldValidity<Field::windSpeed>(tables, recordColumns, validity);
  constexpr std::uint8_t calmHalf = validAsItStandsBit | validZeroBit;
  validity.calm = (direction & speed & calmHalf) == calmHalf;
  addFieldValidity<Field::temperature>(tables, recordColumns, validity);
  addFieldValidity<Field::totalCover>(tables, recordColumns, validity);
  addFieldValidity<Field::opaqueCover>(tables, recordColumns, validity);
  return validity;
}

}  // namespace talven::fill
