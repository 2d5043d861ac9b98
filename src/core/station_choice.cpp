/*
 * Tallies records by station during a first pass, then answers which station leads, how many
 * records it has and which reading of the hours it uses. Lines that tallyLine can read go to
 * count, which turns to entryOf when the station changes. Entries keep their order of appearance
 * and the map holds their indexes, so answers are final only after the last line.
 */
#include "core/station_choice.h"

#include "core/surface_record.h"
#include "core/text_builder.h"

namespace talven {

StationTally::Entry& StationTally::entryOf(std::int32_t station) {
  const auto [at, added] = index_.try_emplace(station, entries_.size());
  if (added) entries_.push_back({station, 0, false, false});
  lastStation_ = station;
  lastEntry_ = at->second;
  // Adding a station may move the entries, so an index is remembered, not a pointer.
  return entries_[lastEntry_];
}

std::optional<std::int32_t> StationTally::chosen() const {
  const Entry* best = nullptr;
  // Strictly greater keeps the earlier station on a tie: counts 3, 8, 8 choose the second.
  for (const Entry& entry : entries_)
    if (best == nullptr || entry.records > best->records) best = &entry;
  if (best == nullptr) return std::nullopt;
  return best->station;
}

std::int64_t StationTally::recordsOf(std::int32_t station) const {
  const auto at = index_.find(station);
  return at == index_.end() ? 0 : entries_[at->second].records;
}

HourConvention StationTally::conventionOf(std::int32_t station) const {
  const auto at = index_.find(station);
  if (at == index_.end()) return HourConvention::zeroTo23;
  const Entry& entry = entries_[at->second];
  return talven::conventionOf(entry.hourZero, entry.hour24);
}

bool parseStation(std::string_view text, std::int32_t& station) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  // Five digits at most keep value within 99999, so it cannot overflow.
  if (text.empty() || text.size() > static_cast<std::size_t>(stationWidth)) return false;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // I5 has a column less for a negative number's digits.
  if (negative && value >= powersOfTen[static_cast<std::size_t>(stationWidth - 1)]) return false;
  station = negative ? -value : value;
  return true;
}

void tallyLine(StationPass& pass, std::string_view characters) {
  RecordDay record;
  if (readRecordDay(pass.month, characters, record)) pass.tally.count(record.station, record.hour);
}

std::string stationText(std::int32_t station) {
  // 42 gives 00042, -42 stays -42.
  return std::string(
      decimalText(station, stationFillsItsColumns(station) ? stationWidth : 1).view());
}

}  // namespace talven
