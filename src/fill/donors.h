// Other stations' files (--from), which give an hour the groups of fields
// still missing after the objective fill, in the quarters the fill may
// touch: each group from the first donor, in the order given, that holds
// every field of it valid in the same hour. A donor is read as the input
// is, by the same passes: its station by the majority rule, its hours 0-23
// or 1-24, of several records for an hour the one the fill would keep; only
// its records of the input's period are placed, and a record is read again
// by its offset only for an hour that asks for it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "companion/input_passes.h"
#include "fill/donor_groups.h"
#include "fill/field_repair.h"
#include "fill/fill_passes.h"
#include "fill/hour_table.h"
#include "fill/substitution.h"

namespace talven::fill {

struct Donor {
  companion::PassInput input;
  HourTable table;
  FillWork work;  // its station, lines and reading of hours in its report
  std::string digest;
  std::string stationLabel;  // the log's source column
  std::int64_t hoursInPeriod = 0;
  companion::LineFetcher fetcher;
  std::vector<std::uint8_t> given;  // the groups it gave each hour of the period
  std::int64_t hoursGiven = 0;
  std::array<std::int64_t, donorGroups.size()> groupsGiven{};  // hours, group by group
};

struct DonorSet {
  std::vector<std::unique_ptr<Donor>> donors;  // in order of preference
  std::uint8_t groups = everyDonorGroup;       // what they may give
  int periodFirst = 0;
  // The donor of each field of the hour last substituted; -1 for none.
  std::array<int, valueFieldCount> sources{};
  std::string failedName;  // of a donor that could not be read again
};

// Opens each donor, reading nothing, as the input is opened; false when
// one cannot be (said under its name).
bool openDonors(DonorSet& set, const std::vector<std::string>& names);

// Every donor's records of the period of `input`, whose station and period
// are known, placed. A donor of the input's station, or with no hour in the
// period, is refused, and so is a file that cannot be read: false then,
// said under the donor's name.
bool readDonors(DonorSet& set, const FillWork& input);

// The groups an hour of `current` fields still lacks after `fill` are
// taken from the donors; false, with the system's words in `reason` and
// the donor's name in `failedName`, when a donor cannot be read again.
bool substituteHour(DonorSet& set, int hour, const RecordOutcome& current, HourFill& fill,
                    std::string& reason);

// The station a field of the hour last substituted came from.
std::string_view donorOfField(const DonorSet& set, std::size_t fieldIndex);

// The donors' part of the summary: each donor, its digest, its station
// and the hours and groups it gave, and that the substitution is the
// user's judgement.
void appendDonorSection(const FillReport& report, const DonorSet& set, std::string& out,
                        const SummaryFlush& flush);

}  // namespace talven::fill
