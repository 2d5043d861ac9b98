// The reading of the inputs, one pass over each that holds nothing a
// report: every line read, every station pair's reports counted with the
// facts they give (call letters, position, years), and the reports of the
// pair met first placed on the hour table, each hour keeping the report
// the choice prefers and the notes of what its values became. Nearly every
// file is of one pair; when another pair has more reports, a second pass
// places that pair's instead.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/archive_input.h"
#include "import/hour_slots.h"
#include "import/import_log.h"
#include "import/import_options.h"
#include "import/report_choice.h"
#include "import/report_values.h"

namespace talven::import {

// The most frequent of a field's texts, the first met on a tie.
struct ValueTally {
  struct Entry {
    std::int64_t count = 0;
    std::int64_t order = 0;  // of its first appearance
  };
  std::unordered_map<std::string, Entry> entries;

  void count(std::string_view text);
  std::string mostFrequent() const;
};

inline constexpr int firstYear = 1950;
inline constexpr int calendarYears = 100;  // 1950-2049, what two digits tell

// One station pair, USAF and WBAN, and what its reports say.
struct PairTally {
  std::string usaf;
  std::string wban;
  std::int64_t reports = 0;
  std::array<std::int64_t, reportKinds> byKind{};
  std::array<bool, calendarYears> years{};  // of the reports' UTC dates
  std::int64_t yearsOutside = 0;            // reports of a UTC year outside 1950-2049
  ValueTally callLetters, latitude, longitude, elevation;
};

// A note of a value of the report an hour holds.
struct NoteRow {
  std::int32_t hour = 0;  // local, on the table's line
  std::uint32_t line = 0;
  std::uint16_t input = 0;
  ObservationField field = ObservationField::ceiling;
  ValueRule rule = ValueRule::suspect;
  std::array<char, widestFieldText> was{};
  std::uint8_t wasLength = 0;
};

struct ImportReading {
  const ImportOptions* options = nullptr;
  std::vector<ArchiveInput>* inputs = nullptr;
  // Takes each unreadable line's row of the log, in input and line order.
  std::function<void(const LogRow&)> unreadable;

  HourSlots table;
  std::vector<NoteRow> notes;  // of the reports placed, some no longer an hour's choice
  std::size_t notesCompactAt = 4096;
  std::vector<PairTally> pairs;  // in the order first met
  std::unordered_map<std::string, std::size_t> pairIndex;
  std::size_t placedPair = 0;  // the pair whose reports are placed: the first met, at first
  std::int64_t linesRead = 0;
  std::int64_t unreadableLines = 0;
  std::int64_t outsideCalendar = 0;  // the placed pair's reports of a local hour past the table
  std::string lastPairKey;
  std::size_t lastPair = 0;
};

// Reads every input; false, with the input's name and the reason, when one
// cannot be read or is refused.
bool readInputs(ImportReading& reading, std::string& failedInput, std::string& reason);

// The pair with the most reports, the first met on a tie.
std::size_t chosenPair(const ImportReading& reading);

// Whether a note belongs to the report its hour holds.
bool noteIsLive(const ImportReading& reading, const NoteRow& note);

}  // namespace talven::import
