// The report chosen so far for each local hour of the calendar that two-
// digit years can tell, 1950-01-01 00 to 2049-12-31 23: its input and line,
// its kind, how far from the hour it stands, the values it gives, and how
// many reports fell in the hour. The table has a place for every hour, but
// the system gives memory only to the pages a run writes: 32 bytes an hour
// of the reports' own period.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/calendar.h"
#include "import/report_choice.h"
#include "import/report_values.h"

namespace talven::import {

// Local hours from 1950-01-01 00 to 2049-12-31 23.
inline constexpr std::int64_t slotHours = std::int64_t{36525} * 24;

struct HourSlot {
  std::uint32_t line;     // of the report chosen, from 1; 0: no report yet
  std::uint32_t reports;  // that fell in the hour
  std::uint16_t input;    // the chosen report's input, in the order named
  ValueColumns values;    // what its values became
  std::array<char, 5> reportType;
  std::int8_t minutesFromHour;

  std::string_view type() const { return {reportType.data(), reportType.size()}; }
  Candidate candidate() const {
    return {kindOf(type()), minutesFromHour, input, static_cast<std::int64_t>(line)};
  }
};
static_assert(sizeof(HourSlot) == 32);

struct FreeSlots {
  void operator()(HourSlot* slots) const { std::free(slots); }
};

struct HourSlots {
  std::unique_ptr<HourSlot[], FreeSlots> slots;  // zeroed: no report in any hour
  std::int64_t first = slotHours;                // the first and last hour holding a report
  std::int64_t last = -1;
};

// False when there is no memory for the table.
inline bool allocateHourSlots(HourSlots& table) {
  // A block this large is fresh pages from the system, in memory only once
  // written.
  table.slots.reset(static_cast<HourSlot*>(std::calloc(slotHours, sizeof(HourSlot))));
  table.first = slotHours;
  table.last = -1;
  return table.slots != nullptr;
}

}  // namespace talven::import
