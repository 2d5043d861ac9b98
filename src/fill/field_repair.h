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
void writePlainForm(ObservationField field, std::int32_t value, char* out);

// The outcome of a field by the rules, for any text of the field's width.
FieldOutcome repairByRule(ObservationField field, const char* text);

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
  std::array<std::array<KnownOutcome, plainNumberPlaces>, valueFieldCount> outcomes;
  // Whether each text is valid as it stands and once repaired, a byte a
  // text (validityKnown and the bits below): all a record's first reading
  // asks, from tables small enough to stay in the processor's cache.
  std::array<std::array<std::uint8_t, plainNumberPlaces>, valueFieldCount> validities;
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
template <ObservationField field>
inline bool plainTextPlace(const char* recordColumns, std::size_t& index) {
  constexpr FieldPlace place = observationPlace(field);
  const char* text = recordColumns + place.offset();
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
template <ObservationField field>
inline FieldOutcome repairField(RepairTables& tables, const char* recordColumns) {
  const char* text = recordColumns + observationPlace(field).offset();
  std::size_t index = 0;
  if (!plainTextPlace<field>(recordColumns, index)) [[unlikely]]
    return repairByRule(field, text);
  KnownOutcome& entry = tables.outcomes[valueIndex(field)][index];
  if (!entry.known) [[unlikely]] {
    entry.outcome = repairByRule(field, text);
    entry.known = true;
  }
  return entry.outcome;
}

// A whole record's six outcomes, from its 28 record columns.
using RecordOutcome = std::array<FieldOutcome, valueFieldCount>;
inline void repairRecord(RepairTables& tables, const char* recordColumns, RecordOutcome& outcome) {
  outcome[valueIndex(ObservationField::ceiling)] =
      repairField<ObservationField::ceiling>(tables, recordColumns);
  outcome[valueIndex(ObservationField::windDirection)] =
      repairField<ObservationField::windDirection>(tables, recordColumns);
  outcome[valueIndex(ObservationField::windSpeed)] =
      repairField<ObservationField::windSpeed>(tables, recordColumns);
  outcome[valueIndex(ObservationField::temperature)] =
      repairField<ObservationField::temperature>(tables, recordColumns);
  outcome[valueIndex(ObservationField::totalCover)] =
      repairField<ObservationField::totalCover>(tables, recordColumns);
  outcome[valueIndex(ObservationField::opaqueCover)] =
      repairField<ObservationField::opaqueCover>(tables, recordColumns);
}

// Which fields of a record are valid, a bit each (valueFieldBit).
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
template <ObservationField field>
inline std::uint8_t addFieldValidity(RepairTables& tables, const char* recordColumns,
                                     RecordValidity& validity) {
  std::size_t index = 0;
  std::uint8_t bits = 0;
  if (plainTextPlace<field>(recordColumns, index)) [[likely]] {
    std::uint8_t& known = tables.validities[valueIndex(field)][index];
    if (known == 0) [[unlikely]]
      known = validityBits(repairField<field>(tables, recordColumns));
    bits = known;
  } else {
    bits = validityBits(repairByRule(field, recordColumns + observationPlace(field).offset()));
  }
  constexpr std::uint8_t bit = valueFieldBit(field);
  if ((bits & validAsItStandsBit) != 0) validity.asItStands |= bit;
  if ((bits & validOnceRepairedBit) != 0) validity.onceRepaired |= bit;
  return bits;
}

// Kept inline in the placing pass, once a record: a call of its own costs
// as much as its lookups.
[[gnu::always_inline]] inline RecordValidity recordValidity(RepairTables& tables,
                                                            const char* recordColumns) {
  RecordValidity validity;
  addFieldValidity<ObservationField::ceiling>(tables, recordColumns, validity);
  const std::uint8_t direction =
      addFieldValidity<ObservationField::windDirection>(tables, recordColumns, validity);
  const std::uint8_t speed =
      addFieldValidity<ObservationField::windSpeed>(tables, recordColumns, validity);
  constexpr std::uint8_t calmHalf = validAsItStandsBit | validZeroBit;
  validity.calm = (direction & speed & calmHalf) == calmHalf;
  addFieldValidity<ObservationField::temperature>(tables, recordColumns, validity);
  addFieldValidity<ObservationField::totalCover>(tables, recordColumns, validity);
  addFieldValidity<ObservationField::opaqueCover>(tables, recordColumns, validity);
  return validity;
}

}  // namespace talven::fill
