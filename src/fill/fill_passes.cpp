// The passes of a fill over the input, and the writing of each hour.
#include "fill/fill_passes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "companion/fill_log.h"
#include "companion/run.h"
#include "core/calendar.h"
#include "core/completeness.h"
#include "core/file_kind.h"
#include "core/known_month.h"
#include "core/station_choice.h"
#include "core/surface_record.h"
#include "fill/donors.h"
#include "fill/fill_gaps.h"
#include "fill/interpolation.h"
#include "fill/record_columns.h"
#include "fill/substitution.h"

namespace talven::fill {
namespace {

using companion::appendLogRow;
using companion::BlockRelay;
using companion::LineFetcher;
using companion::loggedLineCharacters;
using companion::logHeader;
using companion::logHeaderWithSource;
using companion::LogRow;
using companion::ScannedLine;
using companion::stopIfInterrupted;

constexpr int recordWidth = surfaceRecordWidth;

// With donors, every row of the log names its source.
bool withSource(const FillWork& work) { return work.donors != nullptr; }

bool failed(const platform::Failure& failure, std::string& reason) {
  if (!failure.failed()) return false;
  reason = std::string(platform::failureReason(failure));
  return true;
}

// Calls `each` for every line from the file's start.
template <typename EachLine>
bool forEachLine(const companion::PassInput& input, std::string& reason, EachLine each,
                 BlockRelay* relay = nullptr) {
  companion::InputPass pass;
  if (failed(companion::startPass(pass, input, relay), reason)) return false;
  const NextLine last = companion::scanLines(pass, recordWidth, [&each](const ScannedLine& line) {
    stopIfInterrupted();
    each(line);
  });
  return !(last.outcome == LineOutcome::failed && failed(last.failure, reason));
}

// What the placing pass finds beside the hour table.
struct Placing {
  bool hourZeroSeen = false;
  bool hour24Seen = false;
  int firstPlace = -1;  // of the station's records with a possible date
  int lastPlace = -1;
  bool pastCalendarSeen = false;  // hour 24 of 2049-12-31, at indexOf2050
  int storeFirst = 0;             // the places worth keeping: the period's, in either reading
  int storeLast = hourPlaces - 1;
  int previousPlace = -1;        // of the station's record read last
  std::int64_t keptRecords = 0;  // records written, one an hour of the period
  // A donor's: an hour's first record is judged only when a second one
  // comes, read again by its offset then; no figure is made of it.
  bool judgedOnRepeat = false;
  LineFetcher fetcher;
  platform::Failure fetchFailure;
};

inline constexpr std::uint8_t validNotJudged = 0xFF;

// talven-check's flags of a record whose valid fields are given, a bit
// each (valueFieldBit), and whether it is a calm.
std::uint8_t flagsOfValid(std::uint8_t valid, bool calm) {
  const auto has = [valid](ObservationField field) { return (valid & valueFieldBit(field)) != 0; };
  std::uint8_t flags = hourHasRecord;
  if (has(ObservationField::windDirection)) flags |= windDirectionValid;
  if (has(ObservationField::windSpeed)) flags |= windSpeedValid;
  if (has(ObservationField::temperature)) flags |= temperatureValid;
  if (has(ObservationField::ceiling)) flags |= ceilingValid;
  if (has(ObservationField::totalCover) || has(ObservationField::opaqueCover))
    flags |= cloudCoverValid;
  if (calm) flags |= calmHour;
  return flags;
}

int firstHourOfYear(int year) { return dayNumber(year % 100, 1, 1) * 24; }

// A record's place before the file's reading of its hours is known: both
// readings place every record where its index says.
int placeOfRecord(const RecordDay& record) {
  return recordHourIndex(record.dayNumber, record.hour, HourConvention::oneTo24);
}
int lastHourOfYear(int year) { return dayNumber(year % 100, 12, 31) * 24 + 23; }

[[gnu::always_inline]] inline RecordValidity validityOfLine(FillWork& work,
                                                            std::string_view characters) {
  RecordColumns columns;
  recordColumnsOf(characters, columns);
  return recordValidity(*work.tables, columns.data());
}

// The valid fields of the record kept for an hour that was not judged.
std::uint8_t judgeKept(FillWork& work, Placing& placing, const HourPlace& hour) {
  ScannedLine kept;
  const platform::Failure failure = companion::fetchLine(placing.fetcher, hour.offset, kept);
  if (failure.failed()) {
    placing.fetchFailure = failure;
    return 0;
  }
  return static_cast<std::uint8_t>(fieldsIn(validityOfLine(work, kept.characters).onceRepaired));
}

void placeRecord(FillWork& work, Placing& placing, const ScannedLine& line, const RecordDay& record,
                 int place, bool outOfOrder) {
  HourPlace& hour = placeAt(*work.table, place);
  std::uint8_t valid = validNotJudged;
  if (hour.line != 0 || !placing.judgedOnRepeat) {
    const RecordValidity validity = validityOfLine(work, line.characters);
    valid = static_cast<std::uint8_t>(fieldsIn(validity.onceRepaired));
    if (hour.line == 0) {
      work.table->beforeFlags[place] = flagsOfValid(validity.asItStands, validity.calm);
      hour.validBefore = validity.asItStands;
    } else {
      if (hour.keptValid == validNotJudged) hour.keptValid = judgeKept(work, placing, hour);
      if (valid <= hour.keptValid) return;
    }
  }
  hour.offset = line.offset;
  hour.line = line.number;
  hour.keptValid = valid;
  hour.marks = static_cast<std::uint8_t>((record.hour == 24 ? hour24Mark : 0) |
                                         (outOfOrder ? movedMark : 0));
}

// Places the station's records. Without a station given it counts every
// station's records by the core's rule and places those of the first
// record's station meanwhile, the station of nearly every file.
bool placeRecords(FillWork& work, Placing& placing, StationTally* tally, BlockRelay* relay,
                  std::string& reason) {
  FillReport& report = work.report;
  KnownMonth month;
  const auto each = [&](const ScannedLine& line) {
    ++report.linesRead;
    RecordDay record;
    if (!readRecordDay(month, line.characters, record)) return;
    // The core's station rule: a record of its station is what tallyLine
    // counts, a line read by readRecordDay.
    if (tally != nullptr) {
      tally->count(record.station, record.hour);
      if (!report.stationKnown) {
        report.stationKnown = true;
        report.station = record.station;
      }
    }
    if (record.station != report.station) return;
    const int place = placeOfRecord(record);
    ++report.stationRecords;
    placing.hourZeroSeen = placing.hourZeroSeen || record.hour == 0;
    placing.hour24Seen = placing.hour24Seen || record.hour == 24;
    if (place == indexOf2050) {
      placing.pastCalendarSeen = true;
    } else {
      if (placing.firstPlace < 0 || place < placing.firstPlace) placing.firstPlace = place;
      placing.lastPlace = std::max(placing.lastPlace, place);
    }
    // Out of order as talven-check counts it: earlier than the record of
    // the station read before it.
    const bool outOfOrder = place < placing.previousPlace;
    placing.previousPlace = place;
    if (place >= placing.storeFirst && place <= placing.storeLast) {
      placeRecord(work, placing, line, record, place, outOfOrder);
    }
  };
  if (placing.judgedOnRepeat) startFetcher(placing.fetcher, *work.input, recordWidth);
  return forEachLine(*work.input, reason, each, relay) && !failed(placing.fetchFailure, reason);
}

// The quarters of the period, counted from flags indexed by place.
std::vector<PeriodCounts> quartersOf(const FillWork& work, const std::uint8_t* flags) {
  const FillReport& report = work.report;
  const int start = periodUnitStart(report.periodFirst, false);
  const int end = nextPeriodUnitStart(periodUnitStart(report.periodLast, false), false);
  return countPeriods(flags + indexOfTrueHour(start, report.convention), start, end, false);
}

// Clears the places of another station's records.
void forgetPlace(FillWork& work, int place) {
  placeAt(*work.table, place) = HourPlace{};
  work.table->beforeFlags[place] = 0;
}

void forgetPlaces(FillWork& work, const Placing& placing) {
  const int first = std::max(placing.firstPlace, placing.storeFirst);
  const int last = std::min(placing.lastPlace, placing.storeLast);
  for (int place = first; placing.firstPlace >= 0 && place <= last; ++place)
    forgetPlace(work, place);
  if (placing.pastCalendarSeen && indexOf2050 <= placing.storeLast) forgetPlace(work, indexOf2050);
}

HourConvention readingOfHours(const Placing& placing) {
  return placing.hour24Seen && !placing.hourZeroSeen ? HourConvention::oneTo24
                                                     : HourConvention::zeroTo23;
}

// The reading of hours and the period, once every record is placed.
void decidePeriod(FillWork& work, Placing& placing) {
  FillReport& report = work.report;
  report.convention = readingOfHours(placing);
  if (placing.pastCalendarSeen) {
    // Read 1-24 it is the last hour of 2049; read 0-23 it is past the
    // calendar, an impossible date.
    if (report.convention == HourConvention::oneTo24) {
      if (placing.firstPlace < 0) placing.firstPlace = indexOf2050;
      placing.lastPlace = indexOf2050;
    } else if (indexOf2050 <= placing.storeLast) {
      forgetPlace(work, indexOf2050);
    }
  }
  const FillOptions& options = *work.options;
  if (options.firstYear) {
    report.periodKnown = report.stationKnown;
    report.periodFirst = firstHourOfYear(*options.firstYear);
    report.periodLast = lastHourOfYear(*options.lastYear);
  } else if (placing.firstPlace >= 0) {
    report.periodKnown = true;
    report.periodFirst = trueHour(placing.firstPlace, report.convention);
    report.periodLast = trueHour(placing.lastPlace, report.convention);
  }
  if (!report.periodKnown) return;
  report.before = quartersOf(work, work.table->beforeFlags.get());
  countInputGaps(*work.table, report);
  const std::uint8_t* flags =
      work.table->beforeFlags.get() + indexOfTrueHour(report.periodFirst, report.convention);
  for (int hour = 0; hour <= report.periodLast - report.periodFirst; ++hour) {
    placing.keptRecords += flags[hour] != 0;
  }
}

// The log's date and hour of a true hour, as OUTPUT holds them:
// "1989-03-04 05" cut in two.
struct HourColumns {
  std::array<char, hourLabelWidth> label;
  std::string_view date() const { return {label.data(), dateLabelWidth}; }
  std::string_view hour() const {
    return std::string_view(label.data(), label.size()).substr(dateLabelWidth + 1);
  }
};

HourColumns hourColumnsOf(int trueHourNumber) {
  HourColumns columns;
  writeHourLabel(trueHourNumber, HourConvention::zeroTo23, columns.label.data());
  return columns;
}

// The station of a line whose date does not read, where its own columns
// read as a number: the cut stores every field before the one that fails.
std::optional<std::int32_t> stationOfColumns(std::string_view characters) {
  SurfaceRecord record;
  const std::optional<FieldFault> fault = cutSurfaceRecord(characters, record);
  if (fault && fault->firstColumn == observationPlace(ObservationField::station).firstColumn) {
    return std::nullopt;
  }
  return record.station;
}

bool blankLine(std::string_view characters) {
  return characters.find_first_not_of(' ') == std::string_view::npos;
}

// A record left out, as its log row shows it.
struct LeftOutRecord {
  std::int64_t line = 0;
  Change change{};
  std::string station;              // empty where its columns do not read as a number
  std::optional<HourColumns> hour;  // none where they do not read as a real date
  std::string_view was;             // the line's characters, at most the log's share of them
  std::int64_t cutLineBytes = 0;    // above 0: `was` is cut, of a line this many bytes long
};

void appendLeftOut(const LeftOutRecord& record, bool sourceColumn, std::string& rows) {
  LogRow row;
  row.sourceColumn = sourceColumn;
  row.line = record.line;
  row.station = record.station;
  if (record.hour) {
    row.date = record.hour->date();
    row.hour = record.hour->hour();
  }
  row.field = "record";
  row.was = record.was;
  row.cutLineBytes = record.cutLineBytes;
  row.hasNow = false;
  row.rule = changeName(record.change);
  appendLogRow(row, rows);
}

// The rows of the records left out, in input order. A line too long for
// the log waits for the start of the next one, which gives its length.
struct LeftOutRows {
  explicit LeftOutRows(FillWork& work) : work(work) {}

  FillWork& work;
  std::string rows;
  LeftOutRecord waiting;        // the row of a line longer than the log keeps
  std::string waitingText;      // its first characters, as the line's go on being read
  std::uint64_t waitingAt = 0;  // that line's offset
  bool holding = false;         // a row waits

  void add(const ScannedLine& line, Change change, std::optional<std::int32_t> station,
           std::optional<int> hour) {
    countChange(work.report, change);
    LeftOutRecord record{line.number, change, station ? stationText(*station) : std::string(),
                         hour ? std::optional(hourColumnsOf(*hour)) : std::nullopt,
                         line.characters};
    if (line.characters.size() <= loggedLineCharacters) {
      appendLeftOut(record, withSource(work), rows);
      handOn();
      return;
    }
    waiting = std::move(record);
    waitingText.assign(line.characters.substr(0, loggedLineCharacters));
    waiting.was = waitingText;
    waitingAt = line.offset;
    holding = true;
  }

  // The waiting row, now that the next line starts at `next`.
  void finishWaiting(std::uint64_t next) {
    if (!holding) return;
    waiting.cutLineBytes = static_cast<std::int64_t>(next - waitingAt);
    appendLeftOut(waiting, withSource(work), rows);
    holding = false;
    handOn();
  }

  void handOn() {
    if (rows.size() < 4096) return;
    writeOutput(*work.log, rows);
    rows.clear();
  }
};

bool leaveOut(FillWork& work, std::string& reason) {
  FillReport& report = work.report;
  KnownMonth month;
  LeftOutRows leftOut(work);
  const bool read = forEachLine(*work.input, reason, [&](const ScannedLine& line) {
    leftOut.finishWaiting(line.offset);
    RecordDay record;
    const bool dated = readRecordDay(month, line.characters, record);
    const int place =
        dated ? recordHourIndex(record.dayNumber, record.hour, report.convention) : -1;
    if (place < 0) {
      if (blankLine(line.characters)) {
        leftOut.add(line, Change::blankLine, std::nullopt, std::nullopt);
      } else {
        leftOut.add(line, Change::impossibleDate,
                    dated ? record.station : stationOfColumns(line.characters), std::nullopt);
      }
      return;
    }
    const int hour = trueHour(place, report.convention);
    if (!report.stationKnown || record.station != report.station) {
      leftOut.add(line, Change::otherStation, record.station, hour);
    } else if (!report.periodKnown || hour < report.periodFirst || hour > report.periodLast) {
      leftOut.add(line, Change::outsidePeriod, record.station, hour);
    } else if (placeAt(*work.table, place).line != line.number) {
      leftOut.add(line, Change::repeat, record.station, hour);
    }
  });
  leftOut.finishWaiting(work.input->dataEnd);
  writeOutput(*work.log, leftOut.rows);
  return read;
}

// One hour on its way to OUTPUT.
struct HourSlot {
  int hour = 0;  // true hour
  bool inPeriod = false;
  std::int64_t line = 0;    // of the record read; 0 for an inserted one
  std::string text;         // the input line's characters
  RecordColumns columns{};  // the record's columns, its date as OUTPUT writes it
  RecordOutcome outcome{};  // its fields after steps 6 and 7
  bool laidOut = false;     // its date columns were laid out again as digits
  bool hour24 = false;
  bool moved = false;
};

// The date columns after the station: the date and hour of a true hour.
void writeTrueHourColumns(int hour, char* columns) {
  const std::chrono::year_month_day date = dateOfDay(hour / 24);
  writeDateColumns(static_cast<int>(date.year()) % 100,
                   static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day())), hour % 24, columns);
}

// A field's text in OUTPUT's columns, filled or repaired: a copy of the
// field's own width, made here and not by a call.
template <ObservationField field>
void placeText(const HourSlot& slot, const HourFill& fill, RecordColumns& written) {
  constexpr std::size_t index = valueIndex(field);
  const bool filled = fill.rules[index] != FillRule::none;
  const auto& text = filled ? fill.texts[index] : slot.outcome[index].text;
  std::memcpy(written.data() + observationPlace(field).offset(), text.data(),
              observationPlace(field).size());
}

template <std::size_t... index>
void placeTexts(const HourSlot& slot, const HourFill& fill, RecordColumns& written,
                std::index_sequence<index...>) {
  (placeText<valueField(index)>(slot, fill, written), ...);
}

// The hour written, [2], and the two on each side of it.
using SlotsAround = std::array<const HourSlot*, hoursAround>;

struct HourWriter {
  explicit HourWriter(FillWork& work)
      : work(work), stationLabel(stationText(work.report.station)) {}

  FillWork& work;
  std::string stationLabel;  // the log's station column of every row
  LineFetcher fetcher;
  std::vector<bool> quarterMeets;
  std::size_t quarter = 0;
  int quarterEnd = 0;
  std::string rows;
  std::string lineBytes;
  ScannedLine fetched;
  std::uint8_t missingBefore = 0;  // the fields missing in the hour before
  GapWalk leftWalk;                // OUTPUT's stretches, by field and length

  void countLine(const ScannedLine& line) {
    UnloggedChanges& unlogged = work.report.unlogged;
    if (!line.endsInCrLf) ++unlogged.lineEndsWritten;
    if (line.characters.size() > static_cast<std::size_t>(recordWidth)) ++unlogged.columnsDropped;
    if (line.characters.size() < static_cast<std::size_t>(recordWidth)) ++unlogged.linesFilled;
  }

  bool prepare(HourSlot& slot, int hour, std::string& reason) {
    const FillReport& report = work.report;
    slot.hour = hour;
    slot.inPeriod = hour >= report.periodFirst && hour <= report.periodLast;
    slot.line = 0;
    slot.laidOut = slot.hour24 = slot.moved = false;
    slot.outcome = RecordOutcome{};
    if (!slot.inPeriod) return true;
    const HourPlace& place = placeAt(*work.table, indexOfTrueHour(hour, report.convention));
    if (place.line == 0) {
      slot.columns.fill(' ');
      writeStationColumns(report.station, slot.columns.data());
      writeTrueHourColumns(hour, slot.columns.data());
      return true;
    }
    if (failed(companion::fetchLine(fetcher, place.offset, fetched), reason)) return false;
    countLine(fetched);
    slot.line = place.line;
    slot.moved = (place.marks & movedMark) != 0;
    slot.laidOut = recordColumnsOf(fetched.characters, slot.columns);
    if (report.convention == HourConvention::oneTo24) {
      writeDateField(ObservationField::hour, hour % 24, slot.columns.data());
    } else if ((place.marks & hour24Mark) != 0) {
      slot.hour24 = true;
      writeTrueHourColumns(hour, slot.columns.data());
    }
    // The whole line is kept only for a row of the log that shows it.
    if (slot.moved || slot.laidOut || slot.hour24) slot.text.assign(fetched.characters);
    repairRecord(*work.tables, slot.columns.data(), slot.outcome);
    return true;
  }

  // Whether the hour's quarter met the threshold before substitution.
  bool quarterAllows(int hour) {
    if (quarterMeets.empty()) return false;
    while (hour >= quarterEnd && quarter + 1 < quarterMeets.size()) {
      ++quarter;
      quarterEnd = nextPeriodUnitStart(quarterEnd, false);
    }
    return quarterMeets[quarter];
  }

  bool fillAllowed(int hour) { return work.options->mode != FillMode::none && quarterAllows(hour); }

  void logRow(const HourSlot& slot, std::string_view field, std::string_view was,
              std::string_view now, Change change, int column, bool hasWas = true,
              std::string_view source = {}) {
    const HourColumns hour = hourColumnsOf(slot.hour);
    LogRow row;
    row.sourceColumn = withSource(work);
    row.source = source;
    row.line = slot.line;
    row.station = stationLabel;
    row.date = hour.date();
    row.hour = hour.hour();
    row.field = field;
    row.was = was;
    row.hasWas = hasWas;
    row.now = now;
    row.rule = changeName(change);
    appendLogRow(row, rows);
    countChange(work.report, change, column);
  }

  void logRecord(const HourSlot& slot, const RecordColumns& written) {
    const std::string_view now(written.data(), written.size());
    if (slot.line == 0) {
      logRow(slot, "record", {}, now, Change::absent, 0, false);
      return;
    }
    if (slot.laidOut) logRow(slot, "record", slot.text, now, Change::rewritten, 0);
    if (slot.hour24) logRow(slot, "record", slot.text, now, Change::hour24, 0);
    if (slot.moved) logRow(slot, "record", slot.text, now, Change::moved, 0);
  }

  static Change repairChange(Repair repair) {
    switch (repair) {
      case Repair::rewritten: return Change::rewritten;
      case Repair::outOfRange: return Change::outOfRange;
      default: return Change::unreadable;
    }
  }

  static Change fillChange(FillRule rule) {
    switch (rule) {
      case FillRule::mean: return Change::mean;
      case FillRule::calm: return Change::calm;
      case FillRule::shorterArc: return Change::shorterArc;
      case FillRule::fromStation: return Change::fromStation;
      case FillRule::interpolated: return Change::interpolated;
      default: return Change::persistence;
    }
  }

  static bool changesAField(const HourSlot& slot, const HourFill& fill) {
    bool changed = fill.derivedByExpansion;
    for (int index = 0; index < valueFieldCount; ++index) {
      const Repair repair = slot.outcome[static_cast<std::size_t>(index)].repair;
      changed = changed || (repair != Repair::blank && repair != Repair::asIs) ||
                fill.rules[static_cast<std::size_t>(index)] != FillRule::none;
    }
    return changed;
  }

  void logFields(const HourSlot& slot, const HourFill& fill, const RecordColumns& written) {
    for (std::size_t index = 0; index < slot.outcome.size(); ++index) {
      const ObservationField field = valueField(index);
      const std::string_view name = csvFieldName(field);
      const int column = static_cast<int>(index) + 1;
      const FieldOutcome& outcome = slot.outcome[index];
      const std::string_view repaired(outcome.text.data(), observationPlace(field).size());
      if (outcome.repair != Repair::blank && outcome.repair != Repair::asIs) {
        logRow(slot, name, fieldColumns(slot.columns.data(), field), repaired,
               repairChange(outcome.repair), column);
      }
      const FillRule rule = fill.rules[index];
      if (rule != FillRule::none) {
        logRow(slot, name, repaired, fieldColumns(written.data(), field), fillChange(rule), column,
               true, rule == FillRule::fromStation ? donorOfField(*work.donors, index) : "");
      }
      if (field == ObservationField::opaqueCover && fill.derivedByExpansion) {
        logRow(slot, name, repaired, repaired, Change::derivedByExpansion, column);
      }
    }
  }

  // Whether a wind field of OUTPUT's record is a valid 0, repaired or
  // filled.
  static bool zeroWind(const HourSlot& slot, const HourFill& fill, ObservationField field) {
    const std::size_t at = valueIndex(field);
    if (fill.rules[at] != FillRule::none) return fill.values[at] == 0;
    return isValid(slot.outcome[at]) && slot.outcome[at].value == 0;
  }

  // What OUTPUT's record is by talven-check's meaning: every field is
  // blank or valid once repaired or filled. And which fields a card of it
  // lacks: a missing opaque cover only when the expansion cannot derive it.
  void noteWritten(int hour, const HourSlot& slot, const HourFill& fill) {
    std::uint8_t missing = 0;
    for (const ObservationField field : valueFields) {
      const std::size_t at = valueIndex(field);
      if (!isValid(slot.outcome[at]) && fill.rules[at] == FillRule::none) {
        missing |= valueFieldBit(field);
      }
    }
    constexpr auto everyField = static_cast<std::uint8_t>((1u << valueFieldCount) - 1);
    const int index = indexOfTrueHour(hour, work.report.convention);
    work.table->afterFlags[index] =
        flagsOfValid(static_cast<std::uint8_t>(~missing & everyField),
                     zeroWind(slot, fill, ObservationField::windDirection) &&
                         zeroWind(slot, fill, ObservationField::windSpeed));
    constexpr std::uint8_t opaque = valueFieldBit(ObservationField::opaqueCover);
    constexpr auto sources = static_cast<std::uint8_t>(valueFieldBit(ObservationField::totalCover) |
                                                       valueFieldBit(ObservationField::ceiling));
    if ((missing & sources) != sources) missing &= static_cast<std::uint8_t>(~opaque);
    placeAt(*work.table, index).missingAfter = missing;
    // A field missing here and not the hour before begins a stretch.
    work.report.stretches += fieldsIn(static_cast<std::uint8_t>(missing & ~missingBefore));
    missingBefore = missing;
    walkHour(leftWalk, missing);
  }

  // A record whose every field is valid as it stands, read in its place:
  // nothing in it to repair, fill or log, OUTPUT's line its own columns.
  static bool copiedAsItStands(const HourSlot& slot) {
    if (slot.line == 0 || slot.laidOut || slot.hour24 || slot.moved) return false;
    for (const FieldOutcome& outcome : slot.outcome) {
      if (outcome.repair != Repair::asIs) return false;
    }
    return true;
  }

  // The hour's fills, its opaque cover last, as the expansion derives it
  // from what the hour's other fields became.
  void fillInQuarter(const SlotsAround& around, HourFill& fill) const {
    const RecordOutcome& before = around[1]->outcome;
    const RecordOutcome& current = around[2]->outcome;
    const RecordOutcome& after = around[3]->outcome;
    fillFieldsButOpaque(before, current, after, fill);
    if (work.options->mode == FillMode::shortGaps) {
      OutcomesAround outcomes;
      for (std::size_t at = 0; at < hoursAround; ++at) outcomes[at] = &around[at]->outcome;
      interpolateHour(outcomes, fill);
    }
    fillOpaqueCover(before, current, after, fill);
  }

  bool finish(const SlotsAround& around, std::string& reason) {
    const HourSlot& slot = *around[2];
    HourFill fill;
    if (copiedAsItStands(slot)) {
      lineBytes.append(slot.columns.data(), slot.columns.size());
      lineBytes += "\r\n";
      noteWritten(slot.hour, slot, fill);
      handOn();
      return true;
    }
    if (fillAllowed(slot.hour)) fillInQuarter(around, fill);
    if (work.donors != nullptr && quarterAllows(slot.hour) &&
        !substituteHour(*work.donors, slot.hour, slot.outcome, fill, reason)) {
      return false;
    }
    RecordColumns written = slot.columns;
    placeTexts(slot, fill, written, std::make_index_sequence<valueFieldCount>{});
    lineBytes.append(written.data(), written.size());
    lineBytes += "\r\n";
    if (slot.line == 0 || slot.laidOut || slot.hour24 || slot.moved) logRecord(slot, written);
    if (changesAField(slot, fill)) logFields(slot, fill, written);
    noteWritten(slot.hour, slot, fill);
    handOn();
    return true;
  }

  void handOn() {
    if (lineBytes.size() >= 4096) {
      writeOutput(*work.output, lineBytes);
      lineBytes.clear();
    }
    if (rows.size() >= 4096) {
      writeOutput(*work.log, rows);
      rows.clear();
    }
  }

  void logHourReading() {
    if (work.report.convention != HourConvention::oneTo24) return;
    LogRow row;
    row.sourceColumn = withSource(work);
    row.station = stationLabel;
    row.field = "record";
    row.was = "hours 1-24";
    row.now = "hours 0-23";
    row.rule = changeName(Change::hours1To24);
    row.plainTexts = true;
    appendLogRow(row, rows);
    countChange(work.report, Change::hours1To24);
  }

  bool writeHours(std::string& reason) {
    const FillReport& report = work.report;
    for (const PeriodCounts& counts : report.before) {
      quarterMeets.push_back(periodMeets(counts, work.options->threshold));
    }
    if (!report.before.empty())
      quarterEnd = nextPeriodUnitStart(report.before.front().start, false);
    startGapWalk(leftWalk, work.report.leftGaps, report.periodFirst, report.periodLast + 1);
    startFetcher(fetcher, *work.input, recordWidth);
    logHourReading();
    // The hours around the one written, in turn: slots[first] is two
    // hours before it.
    std::array<HourSlot, hoursAround> slots;
    std::size_t first = 0;
    for (std::size_t at = 0; at + 1 < hoursAround; ++at) {
      if (!prepare(slots[at], report.periodFirst - 2 + static_cast<int>(at), reason)) return false;
    }
    for (int hour = report.periodFirst; hour <= report.periodLast; ++hour) {
      stopIfInterrupted();
      if (!prepare(slots[(first + hoursAround - 1) % hoursAround], hour + 2, reason)) return false;
      SlotsAround around;
      for (std::size_t at = 0; at < hoursAround; ++at) {
        around[at] = &slots[(first + at) % hoursAround];
      }
      if (!finish(around, reason)) return false;
      first = (first + 1) % hoursAround;
    }
    finishGapWalk(leftWalk);
    writeOutput(*work.output, lineBytes);
    writeOutput(*work.log, rows);
    return true;
  }
};

// The mark before the first line, which is mended as the line after it.
void logByteOrderMark(FillWork& work) {
  LogRow row;
  row.sourceColumn = withSource(work);
  row.line = 1;
  row.field = "record";
  row.was = utf8ByteOrderMark;
  row.hasNow = false;
  row.rule = changeName(Change::byteOrderMark);
  std::string text;
  appendLogRow(row, text);
  writeOutput(*work.log, text);
  countChange(work.report, Change::byteOrderMark);
}

void countAfter(FillWork& work) {
  work.report.after = quartersOf(work, work.table->afterFlags.get());
}

// The station's records placed: the one given, or the one with the most
// records.
bool placeStation(FillWork& work, Placing& placing, std::optional<std::int32_t> station,
                  std::string& reason) {
  FillReport& report = work.report;
  report.stationChosen = !station;
  if (station) {
    report.stationKnown = true;
    report.station = *station;
    return placeRecords(work, placing, nullptr, work.inputDigest, reason);
  }
  StationTally tally;
  const Placing fresh = placing;
  if (!placeRecords(work, placing, &tally, work.inputDigest, reason)) return false;
  const std::optional<std::int32_t> chosen = tally.chosen();
  if (!chosen || *chosen == report.station) return true;
  forgetPlaces(work, placing);
  placing = fresh;
  report.station = *chosen;
  report.stationRecords = 0;
  report.linesRead = 0;
  return placeRecords(work, placing, nullptr, nullptr, reason);
}

}  // namespace

bool placeInput(FillWork& work, std::string& reason) {
  FillReport& report = work.report;
  const FillOptions& options = *work.options;
  report.threshold = options.threshold;
  report.all = options.all;
  report.interpolating = options.mode == FillMode::shortGaps;
  report.unlogged.endFillerDropped = work.input->dataEnd < work.input->size;
  Placing placing;
  if (options.firstYear) {
    placing.storeFirst = firstHourOfYear(*options.firstYear);
    placing.storeLast = lastHourOfYear(*options.lastYear) + 1;
  }
  if (!placeStation(work, placing, options.station, reason)) return false;
  decidePeriod(work, placing);
  work.keptRecords = placing.keptRecords;
  return true;
}

bool placeDonor(FillWork& donor, int periodFirst, int periodLast, std::string& reason) {
  Placing placing;
  placing.judgedOnRepeat = true;
  placing.storeFirst = indexOfTrueHour(periodFirst, HourConvention::zeroTo23);
  placing.storeLast = indexOfTrueHour(periodLast, HourConvention::oneTo24);
  if (!placeStation(donor, placing, std::nullopt, reason)) return false;
  donor.report.convention = readingOfHours(placing);
  return true;
}

bool writeFilled(FillWork& work, std::string& reason) {
  FillReport& report = work.report;
  writeOutput(*work.log, withSource(work) ? logHeaderWithSource : logHeader);
  if (work.input->markBytes != 0) logByteOrderMark(work);
  // Every line a record written: none is left out.
  if (report.linesRead != work.keptRecords && !leaveOut(work, reason)) return false;
  if (!report.periodKnown) return true;
  HourWriter writer(work);
  if (!writer.writeHours(reason)) return false;
  countAfter(work);
  return true;
}

bool fillFile(FillWork& work, std::string& reason) {
  return placeInput(work, reason) && writeFilled(work, reason);
}

}  // namespace talven::fill
