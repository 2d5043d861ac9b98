// Hour by hour through the table.
#include "import/hour_writing.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include "companion/hour_table.h"
#include "companion/run.h"
#include "core/calendar.h"
#include "core/field_judgement.h"
#include "core/integer_field.h"
#include "core/surface_record.h"
#include "core/text_builder.h"
#include "import/import_log.h"

namespace talven::import {
namespace {

// Walks the table of chosen reports from its first hour to its last and turns each hour inside the
// period into a record, its log rows and a trace row, counting as it goes. The texts gather in
// three buffers that are handed to the sinks in large pieces. The notes are sorted by hour
// beforehand, so one index moves through them in step with the hours. Once everything is handed
// over, the same records are laid out again and judged to count the quarters.
constexpr std::size_t flushBytes = 64 * 1024;

// An hour's date as the log and the trace show it, and as the record holds it.
struct HourDate {
  // dateText and hourText are views of these arrays, so the HourDate must outlive every row that
  // uses them.
  std::array<char, dateLabelWidth> date{};  // YYYY-MM-DD
  std::array<char, 2> hour{};
  int year = 0;
  int month = 0;
  int day = 0;

  std::string_view dateText() const { return {date.data(), date.size()}; }
  std::string_view hourText() const { return {hour.data(), hour.size()}; }
};

// Hours count from 1950-01-01 00: hour 49 is day 49 / 24 = 2 and hour 49 % 24 = 1, so 1950-01-03
// 01.
HourDate dateOfHour(std::int64_t hour) {
  HourDate shown;
  const std::chrono::year_month_day date = dateOfDay(static_cast<int>(hour / 24));
  writeDateLabel(date, shown.date.data());
  writeIntegerField(static_cast<std::int32_t>(hour % 24), 2, 2, shown.hour.data());
  shown.year = static_cast<int>(date.year());
  shown.month = static_cast<int>(static_cast<unsigned>(date.month()));
  shown.day = static_cast<int>(static_cast<unsigned>(date.day()));
  return shown;
}

// The record of an hour, its station and date columns and its values.
void layOutRecord(const HourSlot& slot, const HourDate& date, std::string_view station,
                  char* columns) {
  // The fields go to the columns that the core's layout gives them, so `columns` must have room
  // for a whole record of surfaceRecordWidth characters.
  const auto at = [columns](ObservationField field) {
    return columns + observationPlace(field).offset();
  };
  std::memcpy(at(ObservationField::station), station.data(), station.size());
  // Two digits tell the year apart because the table spans just 100 years: 1950 gives 50, 2049
  // gives 49.
  writeIntegerField(date.year % 100, 2, 2, at(ObservationField::year));
  writeIntegerField(date.month, 2, 2, at(ObservationField::month));
  writeIntegerField(date.day, 2, 2, at(ObservationField::day));
  std::memcpy(at(ObservationField::hour), date.hour.data(), date.hour.size());
  std::memcpy(columns + valueColumnsStart, slot.values.data(), slot.values.size());
}

// The index is checked before it is used, so a year outside the calendar is simply not in the
// period.
bool inPeriod(const Period& period, int year) {
  const int index = year - firstYear;
  return index >= 0 && index < calendarYears && period.years[static_cast<std::size_t>(index)];
}

// Holds references to the caller's reading, sinks and counts, which must outlive it. The station
// and the sorted notes have to be set before the first hour is written.
struct Writing {
  Writing(const ImportReading& reading, const HourSinks& sinks, WrittenHours& written)
      : reading(reading), sinks(sinks), written(written) {}

  const ImportReading& reading;
  const HourSinks& sinks;
  WrittenHours& written;
  std::string station;  // the record's station columns
  std::string records, rows, traced;
  std::vector<NoteRow> notes;  // the live ones, in hour order
  std::size_t nextNote = 0;

  // Each buffer is judged by itself: one of 65,535 bytes waits, one of 65,536 goes, and `always`
  // sends whatever is left. Called between hours, it never cuts a record or a row in two.
  void flush(bool always) {
    const auto hand = [always](std::string& bytes,
                               const std::function<void(std::string_view)>& to) {
      if (bytes.empty() || (!always && bytes.size() < flushBytes)) return;
      // Without a sink the text is dropped all the same, so the buffer cannot grow with the run.
      if (to) to(bytes);
      bytes.clear();
    };
    hand(records, sinks.output);
    hand(rows, sinks.log);
    hand(traced, sinks.trace);
  }

  void writeRecord(const HourSlot& slot, const HourDate& date) {
    char columns[surfaceRecordWidth];
    layOutRecord(slot, date, station, columns);
    records.append(columns, sizeof columns);
    records += "\r\n";
  }

  void writeTrace(const HourSlot& slot, const HourDate& date) {
    if (!sinks.trace) return;
    appendParts(traced, date.dateText(), ',', date.hourText(), ',');
    appendCsvText(traced, shownName(nameOf((*reading.inputs)[slot.input])));
    std::string_view type = slot.type();
    // A type of blanks alone gives npos, and npos + 1 wraps to 0, which leaves an empty text.
    type = type.substr(0, type.find_last_not_of(' ') + 1);
    appendParts(traced, ',', static_cast<std::int64_t>(slot.line), ',');
    appendCsvField(traced, type);
    appendParts(traced, ',', static_cast<std::int64_t>(slot.minutesFromHour), "\r\n");
  }

  void writeNotes(std::int64_t hour, const HourSlot& slot, const HourDate& date) {
    // Relies on the notes being in hour order and on nextNote standing at the first one not yet
    // used. A note left behind from an earlier hour would stop the loop here for all later hours.
    while (nextNote < notes.size() && notes[nextNote].hour == hour) {
      const NoteRow& note = notes[nextNote++];
      LogRow row;
      row.input = nameOf((*reading.inputs)[slot.input]);
      row.line = slot.line;
      row.station = station;
      row.date = date.dateText();
      row.hour = date.hourText();
      row.field = csvFieldName(note.field);
      row.was = std::string_view(note.was.data(), note.wasLength);
      row.now = valueText(slot.values, note.field);
      row.rule = ruleName(note.rule);
      appendLogRow(row, rows);
      // The counts start at the first value column, so the station and date fields that come
      // before it are taken off.
      const auto field = static_cast<std::size_t>(note.field) - dateFieldCount;
      ++written.byRule[static_cast<std::size_t>(note.rule)][field];
    }
  }
};

// The live notes of the hours, in hour order and in the order of the
// record's columns within an hour.
std::vector<NoteRow> liveNotes(const ImportReading& reading) {
  std::vector<NoteRow> notes;
  for (const NoteRow& note : reading.notes) {
    if (noteIsLive(reading, note)) notes.push_back(note);
  }
  // Stable, so notes of the same hour and field keep the order in which the reading recorded them.
  std::stable_sort(notes.begin(), notes.end(), [](const NoteRow& a, const NoteRow& b) {
    return a.hour != b.hour ? a.hour < b.hour : a.field < b.field;
  });
  return notes;
}

// talven-check's flags of each hour from the first written hour's quarter
// to the end of the last one's, the records judged as a card reader reads
// them.
void countQuarters(const ImportReading& reading, const Period& period, WrittenHours& written,
                   const std::string& station) {
  // With no hour written, first and last mark no range to count.
  if (written.hours == 0) return;
  const int start = periodUnitStart(static_cast<int>(written.first), false);
  const int end =
      nextPeriodUnitStart(periodUnitStart(static_cast<int>(written.last), false), false);
  const companion::HourFlags flags = companion::allocateHourFlags();
  if (!flags) throw std::bad_alloc();
  const auto judge = std::make_unique<FieldJudge>();
  prepareFieldJudge(*judge);
  for (std::int64_t hour = written.first; hour <= written.last; ++hour) {
    const HourSlot& slot = reading.table.slots[static_cast<std::size_t>(hour)];
    const HourDate date = dateOfHour(hour);
    // The same two tests as in writeHours, so that exactly the hours written are judged.
    if (slot.line == 0 || !inPeriod(period, date.year)) continue;
    char columns[surfaceRecordWidth];
    layOutRecord(slot, date, station, columns);
    SurfaceRecord record;
    cutSurfaceRecord(std::string_view(columns, sizeof columns), record);
    RecordJudgement judgement;
    judgeRecord(*judge, record, 0, judgement);
    // hourHasRecord is added so that an hour whose record has no valid field still counts as
    // having a record.
    flags[static_cast<std::size_t>(hour)] =
        static_cast<std::uint8_t>(hourHasRecord | judgement.validFields);
  }
  written.quarters = countPeriods(flags.get() + start, start, end, false);
}

}  // namespace

void writeHours(const ImportReading& reading, const Period& period, std::int32_t station,
                const HourSinks& sinks, WrittenHours& written) {
  const int stationWidth = observationPlace(ObservationField::station).width;
  Writing writing(reading, sinks, written);
  // Sized first, since writeIntegerField writes straight into the string's characters.
  writing.station.assign(static_cast<std::size_t>(stationWidth), ' ');
  writing.notes = liveNotes(reading);
  writeIntegerField(station, stationWidth, stationWidth, writing.station.data());
  // Goes to the sink directly, ahead of any buffered row.
  if (sinks.trace) sinks.trace(traceHeader);
  const HourSlots& table = reading.table;
  // A table without reports has first = slotHours and last = -1, so the loop does not run.
  for (std::int64_t hour = table.first; hour <= table.last; ++hour) {
    const HourSlot& slot = table.slots[static_cast<std::size_t>(hour)];
    if (slot.line == 0) continue;
    companion::stopIfInterrupted();
    const HourDate date = dateOfHour(hour);
    if (!inPeriod(period, date.year)) {
      written.outsidePeriod += slot.reports;
      // The notes of an hour left out are passed over, neither logged nor counted, so that
      // nextNote stands right for the next hour.
      while (writing.nextNote < writing.notes.size() &&
             writing.notes[writing.nextNote].hour == hour)
        ++writing.nextNote;
      continue;
    }
    if (written.hours == 0) written.first = hour;
    written.last = hour;
    ++written.hours;
    // One report gives the record and the others are counted here: 3 reports in the hour add 2.
    written.anotherReport += slot.reports - 1;
    writing.writeRecord(slot, date);
    writing.writeNotes(hour, slot, date);
    writing.writeTrace(slot, date);
    writing.flush(false);
  }
  writing.flush(true);
  countQuarters(reading, period, written, writing.station);
}

}  // namespace talven::import
