// Reading the donors, taking their hours, and their part of the summary.
#include "fill/donors.h"

#include <new>

#include "companion/run.h"
#include "core/calendar.h"
#include "core/quarter_table.h"
#include "core/station_choice.h"
#include "core/text_builder.h"
#include "fill/record_columns.h"

namespace talven::fill {
namespace {

// Fills the gaps of an input hour from other stations' files and reports what each of them gave.
// The order of calls is fixed: openDonors makes the Donor objects, readDonors places their records
// and sizes the hourly tally, substituteHour then works on one hour at a time, and
// appendDonorSection prints the tallies. An hour goes from wantedGroups through donorHour and
// takeGroups, donor by donor in the set's order, until nothing is wanted or no donor is left. The
// set's sources describe one hour only, while given, hoursGiven and groupsGiven build up in each
// Donor.
constexpr int listedStretches = 10;

// Hours are labelled 0-23 here, whichever convention the donor's own file uses.
std::string hourLabel(int trueHourNumber) {
  std::string label(static_cast<std::size_t>(hourLabelWidth), ' ');
  writeHourLabel(trueHourNumber, HourConvention::zeroTo23, label.data());
  return label;
}

// "1989-06-01 00 to 1989-06-01 05".
std::string periodText(const FillReport& report) {
  return hourLabel(report.periodFirst) + " to " + hourLabel(report.periodLast);
}

// Why a donor cannot serve; empty when it can.
std::string refusal(const Donor& donor, const FillReport& input) {
  const FillReport& report = donor.work.report;
  // The station is compared only once it is known, and the hours come last, so a file of INPUT's
  // own station gets that reason even when it also holds no hour of the period.
  if (!report.stationKnown) return "holds no record of any station";
  if (report.station == input.station) {
    return "is of station " + stationText(input.station) +
           ", INPUT's own: a donor must be another station's file";
  }
  if (donor.hoursInPeriod == 0) {
    return "station " + stationText(report.station) + " holds no hour of the period" +
           (input.periodKnown ? ", " + periodText(input) : "");
  }
  return {};
}

std::int64_t hoursHeld(Donor& donor, const FillReport& input) {
  std::int64_t hours = 0;
  for (int hour = input.periodFirst; hour <= input.periodLast; ++hour) {
    hours += placeAt(donor.table, indexOfTrueHour(hour, donor.work.report.convention)).line != 0;
  }
  return hours;
}

// The donor borrows the input's options and repair tables, but its work points at its own input
// and table, so a Donor must stay at one address from here on. Only a donor that passes refusal
// gets its tally and its fetcher, which substituteHour relies on.
bool readDonor(Donor& donor, const FillWork& input) {
  const FillReport& period = input.report;
  donor.work.options = input.options;
  donor.work.input = &donor.input;
  donor.work.tables = input.tables;
  donor.work.table = &donor.table;
  companion::BlockRelay digest;
  donor.work.inputDigest = &digest;
  std::string reason;
  if (!placeDonor(donor.work, period.periodFirst, period.periodLast, reason)) {
    companion::stopIfInterrupted();
    companion::complain(donor.input.name, reason);
    return false;
  }
  donor.digest = digest.finishAsHex();
  // Without a known period the count stays 0, which refusal turns into a complaint.
  if (period.periodKnown) donor.hoursInPeriod = hoursHeld(donor, period);
  if (const std::string why = refusal(donor, period); !why.empty()) {
    companion::complain(donor.input.name, why);
    return false;
  }
  donor.stationLabel = stationText(donor.work.report.station);
  // One entry an hour, both ends included: a period of true hours 100 to 105 gets 6 entries, and
  // hour 103 is entry 3.
  donor.given.assign(static_cast<std::size_t>(period.periodLast - period.periodFirst + 1), 0);
  companion::startFetcher(donor.fetcher, donor.input, surfaceRecordWidth);
  return true;
}

// The donor's fields of a true hour, as OUTPUT would write them: `held`
// false when it has no record of the hour. False when the record cannot
// be read again.
bool donorHour(Donor& donor, RepairTables& tables, int hour, RecordOutcome& outcome, bool& held,
               std::string& reason) {
  const HourPlace& place =
      placeAt(donor.table, indexOfTrueHour(hour, donor.work.report.convention));
  held = place.line != 0;
  // An hour without a record is no failure, but outcome is left as it was, so the caller must test
  // held before using it.
  if (!held) return true;
  companion::ScannedLine line;
  const platform::Failure failure = companion::fetchLine(donor.fetcher, place.offset, line);
  if (failure.failed()) {
    reason = std::string(platform::failureReason(failure));
    return false;
  }
  RecordColumns columns;
  recordColumnsOf(line.characters, columns);
  repairRecord(tables, columns.data(), outcome);
  return true;
}

// A field counts as missing only if the record has no valid value and no earlier rule of the fill
// has supplied one.
bool missing(const RecordOutcome& current, const HourFill& fill, std::size_t index) {
  return !isValid(current[index]) && fill.rules[index] == FillRule::none;
}

// The callback gets the field's index into the outcome, rule and source arrays, not the field
// itself.
template <typename EachField>
void forEachField(std::uint8_t fields, EachField each) {
  for (const ObservationField field : valueFields) {
    if ((fields & valueFieldBit(field)) != 0) each(valueIndex(field));
  }
}

// The groups of the hour with a field still missing: each is taken whole,
// so that a wind or a sky is one station's, never half of each.
std::uint8_t wantedGroups(std::uint8_t allowed, const RecordOutcome& current,
                          const HourFill& fill) {
  std::uint8_t wanted = 0;
  for (const DonorGroup& group : donorGroups) {
    if ((allowed & group.bit) == 0) continue;
    // One missing field is enough: a valid direction beside a missing speed makes the whole wind
    // wanted, and takeGroups then puts the donor's direction into the fill along with its speed.
    bool lacking = false;
    forEachField(group.fields,
                 [&](std::size_t index) { lacking = lacking || missing(current, fill, index); });
    if (lacking) wanted |= group.bit;
  }
  return wanted;
}

// A donor's wind is a calm (00 and 0) or a direction 1-36 with a speed
// above 0: a direction 00 with a speed above 0, or a direction beside a
// calm, says no wind the input's hour could take, as the fill's own rules
// take no source of it.
bool takableWind(const RecordOutcome& values) {
  // A blank or unreadable field also has the value 0, so two of them would pass for a calm;
  // takeGroups therefore checks first that both are valid.
  const bool noDirection = values[valueIndex(ObservationField::windDirection)].value == 0;
  const bool calm = values[valueIndex(ObservationField::windSpeed)].value == 0;
  return noDirection == calm;
}

// The groups of `wanted` the donor holds whole, taken into the fill.
std::uint8_t takeGroups(std::uint8_t wanted, const RecordOutcome& values, int donorIndex,
                        DonorSet& set, HourFill& fill) {
  std::uint8_t taken = 0;
  for (const DonorGroup& group : donorGroups) {
    if ((wanted & group.bit) == 0) continue;
    bool whole = true;
    forEachField(group.fields, [&](std::size_t index) { whole = whole && isValid(values[index]); });
    // A group that fails here stays out of taken, so substituteHour still wants it from the next
    // donor.
    if (!whole || (group.bit == windGroup && !takableWind(values))) continue;
    taken |= group.bit;
    forEachField(group.fields, [&](std::size_t index) {
      fill.rules[index] = FillRule::fromStation;
      fill.values[index] = values[index].value;
      fill.texts[index] = values[index].text;
      set.sources[index] = donorIndex;
    });
  }
  return taken;
}

// Meant for one call per donor and hour, with at least one group taken: the entry is overwritten
// while the totals grow. An hour giving wind and sky adds 1 to hoursGiven and 1 to each of the two
// groups, so the group counts can sum to more than the hours.
void countGiven(Donor& donor, std::size_t at, std::uint8_t taken) {
  donor.given[at] = taken;
  ++donor.hoursGiven;
  for (std::size_t group = 0; group < donorGroups.size(); ++group) {
    if ((taken & donorGroups[group].bit) != 0) ++donor.groupsGiven[group];
  }
}

// A sky from a donor leaves the opaque cover to the expansion, which
// derives it from the donor's total cover, not the hour before's.
void leaveOpaqueToExpansion(const RecordOutcome& current, HourFill& fill) {
  const std::size_t opaque = valueIndex(ObservationField::opaqueCover);
  // A valid opaque cover of the hour's own is kept; otherwise any rule already chosen for it is
  // withdrawn.
  if (isValid(current[opaque])) return;
  fill.rules[opaque] = FillRule::none;
  fill.derivedByExpansion = true;
}

}  // namespace

bool openDonors(DonorSet& set, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // Each Donor lives on the heap, so the pointers readDonor stores into it hold while the vector
    // grows.
    set.donors.push_back(std::make_unique<Donor>());
    if (!companion::openedPassInput(set.donors.back()->input, name)) return false;
  }
  return true;
}

bool readDonors(DonorSet& set, const FillWork& input) {
  // substituteHour subtracts this to find an hour's entry in a donor's given, so it must be the
  // same first hour that readDonor sizes given from.
  set.periodFirst = input.report.periodFirst;
  for (const std::unique_ptr<Donor>& donor : set.donors) {
    if (!allocateHourTable(donor->table)) throw std::bad_alloc();
    if (!readDonor(*donor, input)) return false;
  }
  return true;
}

// The hour must lie within the input's period, as it indexes the donors' tallies. When a donor
// cannot be read again, groups taken from earlier donors are already in the fill and counted.
bool substituteHour(DonorSet& set, int hour, const RecordOutcome& current, HourFill& fill,
                    std::string& reason) {
  std::uint8_t wanted = wantedGroups(set.groups, current, fill);
  if (wanted == 0) return true;
  // An hour that wants nothing returns before this reset, so sources then still describes an
  // earlier hour.
  set.sources.fill(-1);
  std::uint8_t taken = 0;
  for (std::size_t index = 0; index < set.donors.size() && wanted != 0; ++index) {
    Donor& donor = *set.donors[index];
    RecordOutcome values;
    bool held = false;
    if (!donorHour(donor, *donor.work.tables, hour, values, held, reason)) {
      set.failedName = donor.input.name;
      return false;
    }
    if (!held) continue;
    const std::uint8_t given = takeGroups(wanted, values, static_cast<int>(index), set, fill);
    if (given == 0) continue;
    countGiven(donor, static_cast<std::size_t>(hour - set.periodFirst), given);
    // Groups already given are struck off, so a later donor cannot replace them. With 7 wanted, a
    // first donor giving wind (1) leaves 6, and a second giving sky (4) leaves 2, the temperature.
    wanted &= static_cast<std::uint8_t>(~given);
    taken |= given;
  }
  // This waits until the donors are done, since it depends on whether any of them gave the sky.
  if ((taken & skyGroup) != 0) leaveOpaqueToExpansion(current, fill);
  return true;
}

// The view points into the donor's stationLabel, so it must not outlive the set; it is empty for a
// field no donor gave.
std::string_view donorOfField(const DonorSet& set, std::size_t fieldIndex) {
  const int donor = set.sources[fieldIndex];
  if (donor < 0) return {};
  return set.donors[static_cast<std::size_t>(donor)]->stationLabel;
}

namespace {

// "    1989-06-01 03 to 1989-06-01 04, 2 hours: wind, temperature".
void appendGivenStretch(int first, int last, std::uint8_t groups, std::string& out) {
  appendParts(out, "    ", hourLabel(first));
  if (last == first) {
    out += ", 1 hour";
  } else {
    appendParts(out, " to ", hourLabel(last), ", ", last - first + 1, " hours");
  }
  appendParts(out, ": ", donorGroupsText(groups, ", "), reportLineEnd);
}

// The stretches of hours in which the donor gave the same groups, the
// first ten of them unless every entry is asked for.
void appendGivenStretches(const FillReport& report, const Donor& donor, std::string& out,
                          const SummaryFlush& flush) {
  std::int64_t stretches = 0;
  // The hour after the period reads as 0, which lets the loop below close a stretch that runs to
  // the last hour without reading past the end of given.
  const auto at = [&](int hour) {
    return hour > report.periodLast
               ? std::uint8_t{0}
               : donor.given[static_cast<std::size_t>(hour - report.periodFirst)];
  };
  int start = report.periodFirst;
  // A stretch is written when the groups change after it. With given 1, 1, 0, 4 from the first
  // hour on, the third hour writes the first two as wind, the fourth only moves start, and the
  // extra turn writes the fourth as sky.
  for (int hour = report.periodFirst; hour <= report.periodLast + 1; ++hour) {
    if (hour > report.periodFirst && at(hour) == at(hour - 1)) continue;
    if (hour > report.periodFirst && at(hour - 1) != 0) {
      // Stretches beyond the limit are still counted, for the closing line: 13 of them list ten
      // and end with "and 3 more".
      ++stretches;
      if (report.all || stretches <= listedStretches) {
        appendGivenStretch(start, hour - 1, at(hour - 1), out);
        if (out.size() >= 65536) flush(out);
      }
    }
    start = hour;
  }
  if (!report.all && stretches > listedStretches) {
    appendParts(out, "    and ", stretches - listedStretches, ' ', "more", reportLineEnd);
  }
}

// Here report is the input's, which sets the period and whether all stretches are listed, while
// read is the donor's own, with its station, line counts and hour convention.
void appendDonor(const FillReport& report, const Donor& donor, std::size_t number, std::string& out,
                 const SummaryFlush& flush) {
  const FillReport& read = donor.work.report;
  appendParts(out, "  donor ", number, ": ", shownName(donor.input.name), ", SHA-256 ",
              donor.digest, reportLineEnd);
  appendParts(out, "    station ", donor.stationLabel, " (the station with the most records), ",
              read.stationRecords, " of ", read.linesRead, " lines read, ", donor.hoursInPeriod,
              donor.hoursInPeriod == 1 ? " hour" : " hours", " of the period; its hours ",
              read.convention == HourConvention::oneTo24 ? "1-24" : "0-23", reportLineEnd);
  if (donor.hoursGiven == 0) {
    appendParts(out, "    gave no hour", reportLineEnd);
    return;
  }
  appendParts(out, "    gave ", donor.hoursGiven, donor.hoursGiven == 1 ? " hour:" : " hours:");
  // Groups the donor never gave are printed too, with a count of 0.
  for (std::size_t group = 0; group < donorGroups.size(); ++group) {
    appendParts(out, group == 0 ? " " : ", ", donorGroups[group].name, " ",
                donor.groupsGiven[group]);
  }
  out += reportLineEnd;
  appendGivenStretches(report, donor, out, flush);
}

}  // namespace

void appendDonorSection(const FillReport& report, const DonorSet& set, std::string& out,
                        const SummaryFlush& flush) {
  appendParts(out,
              "substitution from other stations (--from), a judgement the user made and must "
              "justify:",
              reportLineEnd);
  for (std::size_t index = 0; index < set.donors.size(); ++index) {
    appendDonor(report, *set.donors[index], index + 1, out, flush);
  }
  out += reportLineEnd;
}

}  // namespace talven::fill
