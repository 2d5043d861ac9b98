// Which station a file is of: the station with the most records, the first
// of them to appear on a tie. A stray record of another station, at the top
// of the file or anywhere, does not decide it.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace talven {

class StationTally {
 public:
  // Counts one record of `station`.
  void count(std::int32_t station);

  // The station with the most records, the first counted on a tie; none
  // before the first record.
  std::optional<std::int32_t> chosen() const;

  // How many records of `station` were counted.
  std::int64_t recordsOf(std::int32_t station) const;

 private:
  struct Entry {
    std::int32_t station;
    std::int64_t records;
  };
  std::vector<Entry> entries_;  // in the order each station first appears
  std::unordered_map<std::int32_t, std::size_t> index_;
  std::int32_t lastStation_ = 0;  // most lines repeat the station before
  std::size_t lastEntry_ = 0;
};

}  // namespace talven
