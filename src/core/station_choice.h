// Which station a file is of: the station with the most records, the first
// of them to appear on a tie. A stray record of another station, at the top
// of the file or anywhere, does not decide it.
//
// It takes a first pass over the file: a line counts as a record of its
// station when its date columns read by the rules and give a real date
// and an hour from 0 to 24. Which reading of the hours a station's records
// use (0-23 or 1-24) is known from the same pass, so that the second pass
// places every hour at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/calendar.h"
#include "core/known_month.h"

namespace talven {

class StationTally {
 public:
  // Counts one record of `station`.
  void count(std::int32_t station) { count(station, -1); }

  // Counts one record of `station` at `hour` as written (0-24).
  void count(std::int32_t station, std::int32_t hour) {
    Entry& entry =
        !entries_.empty() && station == lastStation_ ? entries_[lastEntry_] : entryOf(station);
    ++entry.records;
    entry.hourZero = entry.hourZero || hour == 0;
    entry.hour24 = entry.hour24 || hour == 24;
  }

  // The station with the most records, the first counted on a tie; none
  // before the first record.
  std::optional<std::int32_t> chosen() const;

  // How many records of `station` were counted.
  std::int64_t recordsOf(std::int32_t station) const;

  // The reading of the hours of `station`'s records counted with an hour.
  HourConvention conventionOf(std::int32_t station) const;

 private:
  struct Entry {
    std::int32_t station;
    std::int64_t records;
    bool hourZero;  // a record of hour 0 was counted
    bool hour24;    // and one of hour 24
  };
  // The entry of a station other than the last one counted.
  Entry& entryOf(std::int32_t station);

  std::vector<Entry> entries_;  // in the order each station first appears
  std::unordered_map<std::int32_t, std::size_t> index_;
  std::int32_t lastStation_ = 0;  // most lines repeat the station before
  std::size_t lastEntry_ = 0;
};

// A station number as a person gives it (--station N): what the five
// columns of a record's station read, -9999 to 99999, leading zeros or not.
bool parseStation(std::string_view text, std::int32_t& station);

// A station number as every report shows it: five digits where they fit.
std::string stationText(std::int32_t station);

// The first pass over a file's lines, one line's characters at a time.
struct StationPass {
  StationTally tally;
  KnownMonth month;  // of the line before, when it was a digit line
};
void tallyLine(StationPass& pass, std::string_view characters);

}  // namespace talven
