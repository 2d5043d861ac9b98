// The outcome of each field by the rules, and the tables of the usual texts.
#include "fill/field_repair.h"

#include <cstdlib>
#include <cstring>

#include "core/card_codec.h"
#include "core/field_judgement.h"
#include "core/input_line.h"
#include "core/integer_field.h"
#include "core/plain_value.h"
#include "core/text_builder.h"
#include "core/text_field.h"

namespace talven::fill {
namespace {

// The values a card carries in each field: the core's limits of a valid
// value, and for the ceiling the three digits of its hundreds of feet.
struct ValueRange {
  std::int32_t lowest;
  std::int32_t highest;
};
constexpr ValueRange rangeOf(const FieldKind& kind) { return {kind.lowest, kind.highest}; }
constexpr std::array<ValueRange, valueFieldCount> ranges{{
    {0, 999},
    rangeOf(windDirectionKind),
    rangeOf(windSpeedKind),
    rangeOf(temperatureKind),
    rangeOf(coverKind),
    rangeOf(coverKind),
}};

// Whether the integer rule gathers a digit from the field: a decimal one,
// or a letter after "#". A field without one (a lone sign, a comma, "#")
// reads 0, which is no value at all.
bool holdsDigit(std::string_view text) {
  bool based = false;
  for (const char c : text) {
    if (c == ',') return false;
    if (c >= '0' && c <= '9') return true;
    if (c == '#') based = true;
    if (based && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return true;
  }
  return false;
}

}  // namespace

void writePlainForm(ObservationField field, std::int32_t value, char* out) {
  writePlainValue(field, value, out);
}

FieldOutcome repairByRule(ObservationField field, const char* text) {
  const std::string_view characters(text, observationPlace(field).size());
  FieldOutcome outcome;
  std::memset(outcome.text.data(), ' ', outcome.text.size());
  if (isBlank(characters)) return outcome;
  if (isValidValue(field, text)) {
    outcome.repair = Repair::asIs;
    std::memcpy(outcome.text.data(), text, characters.size());
    InputLine line{characters, 0};
    const std::int32_t value = readIntegerField(line, static_cast<int>(characters.size())).value;
    outcome.value = static_cast<std::int16_t>(characters == "---" ? unlimitedCeiling : value);
    return outcome;
  }
  InputLine line{characters, 0};
  const IntegerRead read = readIntegerField(line, static_cast<int>(characters.size()));
  if (read.failure || !holdsDigit(characters)) {
    outcome.repair = Repair::unreadable;
    return outcome;
  }
  const ValueRange& range = ranges[valueIndex(field)];
  if (read.value < range.lowest || read.value > range.highest) {
    outcome.repair = Repair::outOfRange;
    return outcome;
  }
  writePlainForm(field, read.value, outcome.text.data());
  if (!isValidValue(field, outcome.text.data())) {
    // No plain form reads back: the card cannot carry the value.
    std::memset(outcome.text.data(), ' ', outcome.text.size());
    outcome.repair = Repair::outOfRange;
    return outcome;
  }
  outcome.repair = Repair::rewritten;
  outcome.value = static_cast<std::int16_t>(read.value);
  return outcome;
}

void FreeRepairTables::operator()(RepairTables* tables) const { std::free(tables); }

RepairTablesHandle allocateRepairTables() {
  return RepairTablesHandle(static_cast<RepairTables*>(std::calloc(1, sizeof(RepairTables))));
}

}  // namespace talven::fill
