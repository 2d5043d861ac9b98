#include "core/station_choice.h"

namespace talven {

void StationTally::count(std::int32_t station) {
  if (!entries_.empty() && station == lastStation_) {
    ++entries_[lastEntry_].records;
    return;
  }
  const auto [at, added] = index_.try_emplace(station, entries_.size());
  if (added) entries_.push_back({station, 0});
  lastStation_ = station;
  lastEntry_ = at->second;
  ++entries_[lastEntry_].records;
}

std::optional<std::int32_t> StationTally::chosen() const {
  const Entry* best = nullptr;
  for (const Entry& entry : entries_)
    if (best == nullptr || entry.records > best->records) best = &entry;
  if (best == nullptr) return std::nullopt;
  return best->station;
}

std::int64_t StationTally::recordsOf(std::int32_t station) const {
  const auto at = index_.find(station);
  return at == index_.end() ? 0 : entries_[at->second].records;
}

}  // namespace talven
