// The unit table: 20 fixed slots, filled in the order units are connected.
#include "transport/units.h"

#include <algorithm>

#include "transport/error_stop.h"

namespace talven {
namespace {

// Holds connected units in a fixed array that is searched from the front: entering a unit claims
// the first free slot, and lookups see only taken ones. Slots never move, so a Unit pointer keeps
// its address, but it means another unit once its slot is freed and reused. The short-path
// pointers refer into these slots and are cleared with them.
struct Slot {
  bool taken = false;  // the slot holds a connected unit
  Unit unit;
};

std::array<Slot, unitSlotCount> slots;

}  // namespace

ShortPathUnits shortPathUnits;

UnitName makeUnitName(std::string_view text) {
  UnitName name;
  name.length = static_cast<int>(std::min<size_t>(text.size(), longestUnitName));
  std::copy_n(text.data(), name.length, name.characters.data());
  name.characters[name.length] = '\0';
  return name;
}

void startUnitTable() {
  for (Slot& slot : slots) slot.taken = false;
  shortPathUnits = ShortPathUnits{};
}

Unit* findUnit(std::int16_t number) {
  for (Slot& slot : slots) {
    if (slot.taken && slot.unit.number == number) return &slot.unit;
  }
  return nullptr;
}

Unit& enterUnit(std::int16_t number, std::string_view openName) {
  for (Slot& slot : slots) {
    if (!slot.taken) {
      slot.taken = true;
      // Freeing leaves the old fields behind, so they are reset here before reuse.
      slot.unit = Unit{};
      slot.unit.number = number;
      return slot.unit;
    }
  }
  errorStop(ErrorNumber::unitTableFull, Operation::open, openName);
}

Unit* unitInSlot(int slot) { return slots[slot].taken ? &slots[slot].unit : nullptr; }

void freeSlot(int slot) {
  slots[slot].taken = false;
  Unit* const unit = &slots[slot].unit;
  if (shortPathUnits.textInput == unit) shortPathUnits.textInput = nullptr;
  if (shortPathUnits.textOutput == unit) shortPathUnits.textOutput = nullptr;
}

}  // namespace talven
