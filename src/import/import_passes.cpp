// The passes over the inputs.
#include "import/import_passes.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "companion/run.h"
#include "core/text_builder.h"
#include "import/archive_line.h"

namespace talven::import {

// Reads the inputs line by line, tallies what each station pair's reports say, and keeps one
// preferred report for each local hour of a single pair. The first pass counts everything and
// places the pair met first; if another pair proves to have more reports, the placed state is
// reset and a second pass places that one. All state lies in ImportReading, where lastPair tells
// which pair the current line belongs to and placedPair which one the table holds. Notes of
// displaced reports stay in the list until compactNotes drops them, so a reader has to ask
// noteIsLive.
void ValueTally::count(std::string_view text) {
  // The size is taken before the insertion, so the first text gets order 0 and the next new one 1;
  // a text already there keeps its order.
  const auto [place, added] =
      entries.try_emplace(std::string(text), Entry{0, static_cast<std::int64_t>(entries.size())});
  ++place->second.count;
}

std::string ValueTally::mostFrequent() const {
  // The map has no useful order of its own, so a tie is settled by first appearance: of two texts
  // seen 3 times with orders 1 and 0, the second wins. With no entries the answer is empty.
  const std::pair<const std::string, Entry>* best = nullptr;
  for (const auto& entry : entries) {
    if (best == nullptr || entry.second.count > best->second.count ||
        (entry.second.count == best->second.count && entry.second.order < best->second.order)) {
      best = &entry;
    }
  }
  return best == nullptr ? std::string() : best->first;
}

namespace {

PairTally& pairOf(ImportReading& reading, const ArchiveReport& report) {
  std::string& key = reading.lastPairKey;
  const std::size_t usafWidth = report.usaf.size();
  // A line of the same pair as the line before needs no map lookup. The test for empty keeps the
  // first call from using a pair that is not there yet.
  if (!reading.pairs.empty() && key.size() == usafWidth + report.wban.size() &&
      key.compare(0, usafWidth, report.usaf) == 0 &&
      key.compare(usafWidth, report.wban.size(), report.wban) == 0) {
    return reading.pairs[reading.lastPair];
  }
  key.assign(report.usaf);
  key.append(report.wban);
  // The map holds indexes, not pointers, since `pairs` may move its elements as it grows. For the
  // same reason the returned reference holds only until a new pair is added.
  const auto [place, added] = reading.pairIndex.try_emplace(key, reading.pairs.size());
  if (added) {
    PairTally& pair = reading.pairs.emplace_back();
    pair.usaf = std::string(report.usaf);
    pair.wban = std::string(report.wban);
  }
  reading.lastPair = place->second;
  return reading.pairs[place->second];
}

void tally(PairTally& pair, const ArchiveReport& report, ReportKind kind) {
  ++pair.reports;
  ++pair.byKind[static_cast<std::size_t>(kind)];
  // The year is the index after subtracting 1950: 2014 sets entry 64.
  if (report.year >= firstYear && report.year < firstYear + calendarYears) {
    pair.years[static_cast<std::size_t>(report.year - firstYear)] = true;
  } else {
    ++pair.yearsOutside;
  }
  pair.callLetters.count(report.callLetters);
  pair.latitude.count(report.latitude);
  pair.longitude.count(report.longitude);
  pair.elevation.count(report.elevation);
}

// Drops the notes of reports no hour holds any more, once they are many.
void compactNotes(ImportReading& reading) {
  if (reading.notes.size() < reading.notesCompactAt) return;
  std::erase_if(reading.notes,
                [&reading](const NoteRow& note) { return !noteIsLive(reading, note); });
  // The mark never goes down and leaves room to double, so the list is not swept at every report:
  // 3000 notes left set it to 6000, 1000 left keep it at 4096.
  reading.notesCompactAt = std::max(reading.notesCompactAt, 2 * reading.notes.size());
}

// The slot must already hold this report's line and input: the notes copy them, and the sweep at
// the end would otherwise drop the notes just added.
void keepNotes(ImportReading& reading, std::int64_t hour, const HourSlot& slot,
               const ReportValues& values) {
  for (int index = 0; index < values.noteCount; ++index) {
    const ValueNote& note = values.notes[static_cast<std::size_t>(index)];
    NoteRow& row = reading.notes.emplace_back();
    row.hour = static_cast<std::int32_t>(hour);
    row.line = slot.line;
    row.input = slot.input;
    row.field = note.field;
    row.rule = note.rule;
    row.was = note.was;
    row.wasLength = note.wasLength;
  }
  compactNotes(reading);
}

void place(ImportReading& reading, const ArchiveReport& report, ReportKind kind,
           std::uint16_t input, std::int64_t line) {
  // These reports are not lost from the counts: tally has them in yearsOutside.
  if (report.year < firstYear || report.year >= firstYear + calendarYears) return;
  const LocalHour local = localHourOf(report.utcMinute, reading.options->zoneMinutes);
  // A report whose UTC year is in the calendar can still leave the table once it is moved to local
  // time.
  if (local.hour < 0 || local.hour >= slotHours) {
    ++reading.outsideCalendar;
    return;
  }
  HourSlots& table = reading.table;
  HourSlot& slot = table.slots[static_cast<std::size_t>(local.hour)];
  // Counted before the choice, so it includes reports that lose the hour.
  ++slot.reports;
  const Candidate candidate{kind, local.minutesFromHour, input, line};
  if (slot.line != 0 && !preferred(candidate, slot.candidate())) return;
  slot.line = static_cast<std::uint32_t>(line);
  slot.input = input;
  std::copy_n(report.reportType.data(), slot.reportType.size(), slot.reportType.data());
  slot.minutesFromHour = static_cast<std::int8_t>(local.minutesFromHour);
  ReportValues values;
  convertReport(report, values);
  slot.values = values.columns;
  keepNotes(reading, local.hour, slot, values);
  table.first = std::min(table.first, local.hour);
  table.last = std::max(table.last, local.hour);
}

void logUnreadable(ImportReading& reading, std::string_view name, std::string_view line,
                   std::int64_t number) {
  LogRow row;
  row.input = name;
  row.line = number;
  row.field = "record";
  // A shorter line is taken whole. The row only views the caller's texts, so it has to be used up
  // within the call below.
  row.was = line.substr(0, shownColumns);
  row.hasNow = false;
  row.rule = "unreadable";
  reading.unreadable(row);
}

// One pass over every input: `counting` for the first, which counts every
// line; the second only places.
bool passOverInputs(ImportReading& reading, bool counting, std::string& failedInput,
                    std::string& reason) {
  std::vector<ArchiveInput>& inputs = *reading.inputs;
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    ArchiveInput& input = inputs[index];
    std::int64_t reportsRead = 0;
    const auto take = [&](std::string_view line, std::int64_t number) {
      companion::stopIfInterrupted();
      ArchiveReport report;
      const LineFault fault = readArchiveLine(line, report);
      if (fault != LineFault::none) {
        // The first pass has already counted and logged this line.
        if (!counting) return;
        ++reading.linesRead;
        ++reading.unreadableLines;
        logUnreadable(reading, nameOf(input), line, number);
        return;
      }
      ++reportsRead;
      const ReportKind kind = kindOf(report.reportType);
      // Called in both passes, because it also sets reading.lastPair, which the test below
      // compares.
      PairTally& pair = pairOf(reading, report);
      if (counting) {
        ++reading.linesRead;
        tally(pair, report, kind);
      }
      // Summary reports are tallied but never stand for an hour.
      if (reading.lastPair == reading.placedPair && kind != ReportKind::summary) {
        place(reading, report, kind, static_cast<std::uint16_t>(index), number);
      }
    };
    if (!readArchiveLines(input, take, reason)) {
      failedInput = nameOf(input);
      return false;
    }
    // An input without a single report is refused, which ends the run; the second pass need not
    // ask again.
    if (counting && reportsRead == 0) {
      failedInput = nameOf(input);
      reason = "no line reads as an archive report";
      return false;
    }
  }
  return true;
}

}  // namespace

bool noteIsLive(const ImportReading& reading, const NoteRow& note) {
  const HourSlot& slot = reading.table.slots[static_cast<std::size_t>(note.hour)];
  // Line numbers start afresh in each input, so it takes both to identify a report.
  return slot.line == note.line && slot.input == note.input;
}

std::size_t chosenPair(const ImportReading& reading) {
  std::size_t best = 0;
  for (std::size_t index = 1; index < reading.pairs.size(); ++index) {
    // Strictly more, so the first met wins a tie: counts of 10, 25 and 25 give index 1.
    if (reading.pairs[index].reports > reading.pairs[best].reports) best = index;
  }
  return best;
}

bool readInputs(ImportReading& reading, std::string& failedInput, std::string& reason) {
  // Slots and notes keep the input's index in 16 bits.
  if (reading.inputs->size() > 65535) {
    failedInput = nameOf(reading.inputs->back());
    reason = "more than 65535 inputs";
    return false;
  }
  if (!allocateHourSlots(reading.table)) throw std::bad_alloc();
  if (!passOverInputs(reading, true, failedInput, reason)) return false;
  const std::size_t chosen = chosenPair(reading);
  if (chosen == reading.placedPair) return true;
  // Another pair has the most reports: its own are placed afresh.
  reading.placedPair = chosen;
  // Only what placing fills is reset; the tallies and line counts of the first pass stand, as the
  // second adds nothing to them.
  reading.notes.clear();
  reading.outsideCalendar = 0;
  if (!allocateHourSlots(reading.table)) throw std::bad_alloc();
  return passOverInputs(reading, false, failedInput, reason);
}

}  // namespace talven::import
