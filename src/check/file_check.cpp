// The check of a file line by line, and what is worked out at its end.
#include "check/file_check.h"

#include "check/findings.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "core/file_kind.h"
#include "core/record_layouts.h"

namespace talven::check {
namespace {

// The day number of the record's date; the last one is remembered, since
// the next record is nearly always of the same day.
int cachedDayNumber(DayCache& cache, const SurfaceRecord& record) {
  if (record.year != cache.year || record.month != cache.month || record.day != cache.day) {
    cache = {record.year, record.month, record.day,
             dayNumber(record.year, record.month, record.day)};
  }
  return cache.number;
}

// Marks the day of an hour index, when the chart wants the marks.
void markDay(FileCheck& check, int hourIndex, std::uint8_t mark) {
  if (check.dayMarks == nullptr) return;
  const int day = std::max(0, trueHour(hourIndex, check.convention)) / 24;
  check.dayMarks[day] |= mark;
  if (check.markedFirst < 0 || day < check.markedFirst) check.markedFirst = day;
  check.markedLast = std::max(check.markedLast, day);
}

// `texts()` gives where the record's values stand, asked only for a note
// that is kept.
template <typename Texts>
void noteKinds(FileCheck& check, unsigned notes, std::int64_t line, const RecordPlace& place,
               Texts texts) {
  if (check.findings != nullptr) findRanges(check, notes, line, place);
  for (; notes != 0; notes &= notes - 1) {
    const auto kind = static_cast<std::size_t>(std::countr_zero(notes));
    check.notes[kind].addMade(
        [&] { return notedValue(static_cast<NoteKind>(kind), line, texts()); },
        check.settings.keepAll);
  }
}

void noteRecordKinds(FileCheck& check, unsigned notes, std::int64_t line, const RecordPlace& place,
                     const RecordTexts& texts) {
  noteKinds(check, notes, line, place, [&texts] { return NotedTexts{texts}; });
}

[[gnu::noinline]] void noteCoverless(FileCheck& check, std::int64_t line, int hourIndex) {
  check.coverless.add({line, hourIndex}, check.settings.keepAll);
}

// A record with no valid cover: one with no cover at all is listed.
[[gnu::noinline]] void noteIfCoverless(FileCheck& check, std::int64_t line, int hourIndex,
                                       const RecordTexts& texts) {
  if (bothCoversBlank(texts)) noteCoverless(check, line, hourIndex);
}

// The line's stops and mismatches, whatever its station: the expansion
// meets them all. Its range notes only for a record of the file's station,
// whose values are the ones judged.
void noteFindings(FileCheck& check, const RecordJudgement& judgement, std::int64_t line,
                  const RecordPlace& place, bool stationRecord, const RecordTexts& texts) {
  for (int index = 0; index < judgement.stopCount; ++index) {
    const LineFailure stop{line, judgement.stops[static_cast<std::size_t>(index)]};
    check.stops.add(stop, check.settings.keepAll);
    if (check.findings != nullptr) {
      findStop(check, stop, place,
               findingFieldName(judgement.stopFields[static_cast<std::size_t>(index)]));
    }
  }
  for (int index = 0; index < judgement.mismatchCount; ++index) {
    const Mismatch& mismatch = judgement.mismatches[static_cast<std::size_t>(index)];
    check.mismatches.add(mismatch, check.settings.keepAll);
    if (check.findings != nullptr) findMismatch(check, mismatch, place);
  }
  if (stationRecord && judgement.notes != 0) {
    noteRecordKinds(check, judgement.notes, line, place, texts);
  }
}

// The run of another station's records that the last such record began or
// continued, listed once it ends.
void closeOtherStationRun(FileCheck& check) {
  if (!check.runOpen) return;
  check.otherStations.add(check.openRun, check.settings.keepAll);
  if (check.findings != nullptr) findOtherStation(check, check.openRun, check.openRunHourIndex);
  check.runOpen = false;
}

// Any line but one of another station's records ends their run.
void endOtherStationRun(FileCheck& check) {
  if (check.runOpen) [[unlikely]]
    closeOtherStationRun(check);
}

// A record of another station: it starts a run of them, or continues the
// run the line before it belongs to.
[[gnu::noinline]] void startOtherStationRun(FileCheck& check, std::int32_t station,
                                            std::int64_t line, int hourIndex) {
  closeOtherStationRun(check);
  check.openRun = {line, line, station};
  check.openRunHourIndex = hourIndex;
  check.runOpen = true;
}

inline void noteOtherStation(FileCheck& check, std::int32_t station, std::int64_t line,
                             int hourIndex) {
  ++check.otherStationRecords;
  if (check.dayMarks != nullptr) [[unlikely]]
    markDay(check, hourIndex, otherStationMark);
  if (check.runOpen && check.openRun.lastLine == line - 1 && check.openRun.station == station) {
    check.openRun.lastLine = line;
    return;
  }
  startOtherStationRun(check, station, line, hourIndex);
}

// The covers valid in a record: a quick answer is exact, any other is the
// rules' to give.
std::uint8_t coversOf(const FieldJudge& judge, const RecordTexts& texts) {
  const auto bitIf = [&](ObservationField field) {
    const FieldJudge::Answer& answer = judge.covers[judge.placeOfTwo(texts[field])];
    const bool valid = answer.quick ? answer.validField != 0 : isValidValue(field, texts[field]);
    return valid ? valueFieldBit(field) : std::uint8_t{0};
  };
  return static_cast<std::uint8_t>(bitIf(ObservationField::totalCover) |
                                   bitIf(ObservationField::opaqueCover));
}

// Of a record whose every field has a quick answer, by the answers' bits
// alone, shifted into the covers' places. Asked of the file's station's
// records only, after the station is known: the other lines pay nothing.
std::uint8_t quickCovers(const FieldJudge& judge, const RecordTexts& texts) {
  static_assert(valueFieldBit(ObservationField::totalCover) == cloudCoverValid >> 1 &&
                valueFieldBit(ObservationField::opaqueCover) == cloudCoverValid);
  const std::uint8_t total =
      judge.covers[judge.placeOfTwo(texts[ObservationField::totalCover])].validField;
  const std::uint8_t opaque =
      judge.covers[judge.placeOfTwo(texts[ObservationField::opaqueCover])].validField;
  return static_cast<std::uint8_t>(total >> 1 | opaque);
}

// Of a card, by its standings.
std::uint8_t cardCovers(const CardJudgement& judgement) {
  const auto bitIf = [&](ObservationField field) {
    return judgement.standings[valueIndex(field)] == FieldStanding::valid ? valueFieldBit(field)
                                                                          : std::uint8_t{0};
  };
  return static_cast<std::uint8_t>(bitIf(ObservationField::totalCover) |
                                   bitIf(ObservationField::opaqueCover));
}

// Counts a record of the file's station at its hour.
void countHour(FileCheck& check, int hourIndex, std::uint8_t validFields, std::uint8_t covers,
               std::int64_t line) {
  std::uint8_t& flags = check.hours[hourIndex];
  if ((flags & hourHasRecord) != 0) {
    const HourFinding repeat{line, hourIndex, check.previousLine, check.previousIndex};
    check.repeats.add(repeat, check.settings.keepAll);
    markDay(check, hourIndex, repeatMark);
    if (check.findings != nullptr) findRepeat(check, repeat);
  } else {
    if (check.previousIndex >= 0 && hourIndex < check.previousIndex) {
      const HourFinding finding{line, hourIndex, check.previousLine, check.previousIndex};
      check.outOfOrder.add(finding, check.settings.keepAll);
      markDay(check, hourIndex, outOfOrderMark);
      if (check.findings != nullptr) findOutOfOrder(check, finding);
    }
    flags = static_cast<std::uint8_t>(hourHasRecord | validFields);
    check.covers[hourIndex] = covers;
    if (check.recordsCounted == 0) {
      check.earliestIndex = check.latestIndex = hourIndex;
    } else {
      check.earliestIndex = std::min(check.earliestIndex, hourIndex);
      check.latestIndex = std::max(check.latestIndex, hourIndex);
    }
    ++check.recordsCounted;
  }
  check.previousIndex = hourIndex;
  check.previousLine = line;
}

void rememberMonth(const FileCheck& check, LineMonth& known, std::string_view characters,
                   const SurfaceRecord& record) {
  rememberMonth(known.month, characters, record);
  known.fileStation = check.stationKnown && record.station == check.station;
  known.lateYear = fullYear(record.year) > 1995;
}

// The wind of an hour, by its first record as its flags are.
[[gnu::noinline]] void markWind(FileCheck& check, int hourIndex, std::uint8_t validFields,
                                const RecordTexts& texts) {
  std::uint8_t& code = check.windCodes[hourIndex];
  if (code == 0) code = windCodeOf(validFields, windValuesOf(*check.judge, texts));
}

[[gnu::noinline]] void markCardWind(FileCheck& check, int hourIndex, std::uint8_t validFields,
                                    std::string_view characters) {
  std::uint8_t& code = check.windCodes[hourIndex];
  if (code == 0) code = windCodeOf(validFields, cardWindValues(characters));
}

// Counts a record of the file's station at its hour as written.
void countStationRecord(FileCheck& check, int hourIndex, std::int32_t hour,
                        std::uint8_t validFields, std::uint8_t covers, std::int64_t line,
                        const RecordTexts& texts) {
  check.hour24Records += hour == 24;
  countHour(check, hourIndex, validFields, covers, line);
  if ((validFields & cloudCoverValid) == 0) [[unlikely]]
    noteIfCoverless(check, line, hourIndex, texts);
  if (check.windCodes != nullptr) [[unlikely]]
    markWind(check, hourIndex, validFields, texts);
  if (check.findings != nullptr) {
    findFieldStandings(check, line, {true, check.station, hourIndex}, texts);
  }
}

// Nearly every line is a digit line of the station and month of the line
// before it, with fields the tables answer quickly: such a line is counted
// here exactly as the rules' cut and the full judgement would count it.
// False for any other line, which is left to them.
bool checkKnownMonthLine(FileCheck& check, std::string_view characters, std::int64_t line) {
  const LineMonth& known = check.lineMonth;
  int day = 0;
  int hour = 0;
  // A longer line may be a card among the observations: the rules' way.
  if (characters.size() != static_cast<std::size_t>(surfaceRecordWidth) ||
      !inKnownMonth(known.month, characters, day, hour)) {
    return false;
  }
  const int hourIndex = recordHourIndex(day, hour, check.convention);
  if (hourIndex < 0) return false;
  std::uint8_t validFields = 0;
  std::uint8_t notes = 0;
  const RecordTexts texts = textsAt(characters.data());
  if (!judgeQuickly(*check.judge, texts, known.lateYear, validFields, notes)) return false;
  ++check.linesRead;
  const RecordPlace place{true, known.month.station, hourIndex};
  if (!known.fileStation) {
    noteOtherStation(check, known.month.station, line, hourIndex);
    return true;
  }
  endOtherStationRun(check);
  if (notes != 0) noteRecordKinds(check, notes, line, place, texts);
  countStationRecord(check, hourIndex, hour, validFields, quickCovers(*check.judge, texts), line,
                     texts);
  return true;
}

void noteOtherKindLine(FileCheck& check, std::int64_t line) {
  check.otherKindLines.add(line, check.settings.keepAll);
  if (check.findings != nullptr) findOtherKindLine(check, line);
}

void noteBlankLine(FileCheck& check, std::int64_t line) {
  check.blankLines.add(line, check.settings.keepAll);
  if (check.findings != nullptr) findBlankLine(check, line);
}

void noteUncutLine(FileCheck& check, std::int64_t line) {
  check.failure.line = line;
  check.stops.add(check.failure, check.settings.keepAll);
  if (check.findings != nullptr) findStop(check, check.failure, {}, "record");
}

void noteImpossibleDate(FileCheck& check, const SurfaceRecord& record, std::int64_t line) {
  const DateFinding date{line, record.station, record.year, record.month, record.day, record.hour};
  check.impossibleDates.add(date, check.settings.keepAll);
  if (check.findings != nullptr) findImpossibleDate(check, date);
}

void noteTextForm(FileCheck& check) {
  if (check.textForm != TextForm::plain && check.findings != nullptr) findTextForm(check);
}

// Any line: cut by the rules and judged in full. Kept out of line so that
// the usual line's path stays short.
[[gnu::noinline]] void checkLineByRules(FileCheck& check, std::string_view characters,
                                        std::int64_t line) {
  ++check.linesRead;
  if (line == 1) noteTextForm(check);
  // UTF-16 text has its bytes everywhere: it says nothing of cards.
  if (characters.size() > static_cast<std::size_t>(surfaceRecordWidth) &&
      check.textForm != TextForm::utf16 && looksLikeCard(characters)) {
    noteOtherKindLine(check, line);
  }
  if (characters.find_first_not_of(' ') == std::string_view::npos) {
    endOtherStationRun(check);
    noteBlankLine(check, line);
    return;
  }
  SurfaceRecord record;
  if (!cutRecord(characters, line, record, check.failure.failure)) {
    endOtherStationRun(check);
    noteUncutLine(check, line);
    return;
  }
  RecordJudgement& judgement = check.judgement;
  judgeRecord(*check.judge, record, line, judgement);
  const int day = cachedDayNumber(check.dayCache, record);
  const int hourIndex = recordHourIndex(day, record.hour, check.convention);
  const bool otherStation =
      hourIndex >= 0 && (!check.stationKnown || record.station != check.station);
  if (otherStation) {
    noteOtherStation(check, record.station, line, hourIndex);
  } else {
    endOtherStationRun(check);
  }
  if (judgement.stopCount + judgement.mismatchCount + judgement.notes != 0) {
    noteFindings(check, judgement, line, {true, record.station, hourIndex},
                 hourIndex >= 0 && !otherStation, textsOf(record));
  }
  if (hourIndex < 0) {
    noteImpossibleDate(check, record, line);
    return;
  }
  if (isDigitLine(characters)) rememberMonth(check, check.lineMonth, characters, record);
  if (otherStation) return;
  const RecordTexts texts = textsOf(record);
  countStationRecord(check, hourIndex, record.hour, judgement.validFields,
                     coversOf(*check.judge, texts), line, texts);
}

// The columns some card uses, and how wide the cards are.
// A card of 79 or 80 columns eight columns at a time: words of columns
// 1-72 in turn, then 72-79 (and 73-80), so that no two overlap.
void markCardColumns(FileCheck& check, std::string_view characters) {
  const std::size_t width = std::min(characters.size(), static_cast<std::size_t>(cardColumns));
  check.widestLine = std::max(check.widestLine, static_cast<int>(width));
  if (width < static_cast<std::size_t>(cardImageColumns)) {
    for (std::size_t column = 0; column < width; ++column) {
      check.usedColumns[column] |= static_cast<std::uint8_t>(characters[column] ^ ' ');
    }
    return;
  }
  constexpr std::uint64_t blanks = 0x2020202020202020;
  const char* columns = characters.data();
  for (std::size_t word = 0; word < cardWords; ++word) {
    check.usedWords[word] |= eightBytesAt(columns + 8 * word) ^ blanks;
  }
  check.usedWords[cardWords] |= eightBytesAt(columns + cardImageColumns - 8) ^ blanks;
  if (width == cardColumns) {
    check.usedWords[cardWords + 1] |= eightBytesAt(columns + cardColumns - 8) ^ blanks;
  }
}

// Out of line: a card's own path stays as short as it was.
[[gnu::noinline]] void noteCardRanges(FileCheck& check, unsigned notes, std::int64_t line,
                                      const RecordPlace& place, std::string_view characters) {
  PaddedCard padded;
  noteKinds(check, notes, line, place, [&] { return cardTexts(characters, padded); });
}

void noteCardFindings(FileCheck& check, const CardJudgement& judgement, std::int64_t line,
                      const RecordPlace& place, bool stationRecord, std::string_view characters) {
  for (int index = 0; index < judgement.undecodableCount; ++index) {
    const UndecodableField& field = judgement.undecodable[static_cast<std::size_t>(index)];
    check.undecodable.add(field, check.settings.keepAll);
    if (check.findings != nullptr) findUndecodable(check, field, place);
  }
  if (stationRecord && judgement.notes != 0) {
    noteCardRanges(check, judgement.notes, line, place, characters);
  }
}

// Where a card's record stands: its day and hour from the month of the
// card before, or from its date columns cut by the rules. False, with the
// finding noted, for columns that do not read.
struct CardPlace {
  std::int32_t station = 0;
  std::int32_t year = 0;  // two digits
  int day = 0;            // the day number
  std::int32_t hour = 0;  // as written
};

bool placeCard(FileCheck& check, std::string_view characters, std::int64_t line, CardPlace& place) {
  int dayOfMonth = 0;
  int hourOfDay = 0;
  if (inKnownMonth(check.lineMonth.month, characters, dayOfMonth, hourOfDay)) {
    place = {check.lineMonth.month.station, check.lineMonth.month.year, dayOfMonth, hourOfDay};
    return true;
  }
  SurfaceRecord record;
  const std::string_view dateColumnsOf = characters.substr(0, dateColumns);
  if (!cutRecord(dateColumnsOf, line, record, check.failure.failure)) {
    endOtherStationRun(check);
    noteUncutLine(check, line);
    return false;
  }
  place = {record.station, record.year, cachedDayNumber(check.dayCache, record), record.hour};
  if (recordHourIndex(place.day, place.hour, check.convention) < 0) {
    endOtherStationRun(check);
    noteImpossibleDate(check, record, line);
    return false;
  }
  if (isDigitLine(characters)) rememberMonth(check, check.lineMonth, characters, record);
  return true;
}

// A card: its date and station as an observation's, its fields by the card
// codes.
void checkCardLine(FileCheck& check, std::string_view characters, std::int64_t line) {
  ++check.linesRead;
  if (line == 1) noteTextForm(check);
  if (characters.find_first_not_of(' ') == std::string_view::npos) {
    endOtherStationRun(check);
    noteBlankLine(check, line);
    return;
  }
  // An observation among the cards is read as a card all the same, as a
  // card reader would, but says nothing of the columns the cards use.
  if (isObservationAmongCards(characters)) {
    noteOtherKindLine(check, line);
  } else {
    markCardColumns(check, characters);
  }
  CardPlace card;
  if (!placeCard(check, characters, line, card)) return;
  const int hourIndex = recordHourIndex(card.day, card.hour, check.convention);
  const bool otherStation = !check.stationKnown || card.station != check.station;
  if (otherStation) {
    noteOtherStation(check, card.station, line, hourIndex);
    // Another station's card counts for nothing; only a field no code
    // reads is listed.
    if (everyFieldReads(*check.cardJudge, *check.judge, characters)) return;
  } else {
    endOtherStationRun(check);
  }
  CardJudgement& judgement = check.cardJudgement;
  judgeCard(*check.cardJudge, *check.judge, characters, fullYear(card.year) > 1995, line,
            judgement);
  const RecordPlace place{true, card.station, hourIndex};
  noteCardFindings(check, judgement, line, place, !otherStation, characters);
  if (otherStation) return;
  check.hour24Records += card.hour == 24;
  countHour(check, hourIndex, judgement.validFields, cardCovers(judgement), line);
  if (judgement.standings[valueIndex(ObservationField::totalCover)] == FieldStanding::blank &&
      judgement.standings[valueIndex(ObservationField::opaqueCover)] == FieldStanding::blank) {
    noteCoverless(check, line, hourIndex);
  }
  if (check.windCodes != nullptr) [[unlikely]]
    markCardWind(check, hourIndex, judgement.validFields, characters);
  if (check.findings != nullptr) findCardStandings(check, line, place, characters, judgement);
}

void noteGap(FileCheck& check, int first, int last) {
  const Gap gap{first, last};
  check.gaps.add(gap, check.settings.keepAll);
  check.missingHours += last - first + 1;
  if (check.findings != nullptr) findAbsent(check, gap);
}

// The stretches of hours with no record, over the period's flags, and
// each field's stretches with them.
void findGaps(FileCheck& check, const std::uint8_t* flags) {
  GapWalk walk;
  startGapWalk(walk, check.gapInventory, check.periodStart, check.periodEnd);
  const std::uint8_t* covers = check.covers.get() + (flags - check.hours);
  int gapStart = -1;
  for (int hour = check.periodStart; hour < check.periodEnd; ++hour) {
    const std::size_t at = static_cast<std::size_t>(hour - check.periodStart);
    walkHour(walk, static_cast<std::uint8_t>(~(flaggedValidFields[flags[at]] | covers[at]) &
                                             everyValueField));
    const bool missing = (flags[at] & hourHasRecord) == 0;
    if (missing && gapStart < 0) gapStart = hour;
    if (!missing && gapStart >= 0) {
      noteGap(check, gapStart, hour - 1);
      gapStart = -1;
    }
  }
  if (gapStart >= 0) noteGap(check, gapStart, check.periodEnd - 1);
  finishGapWalk(walk);
}

// Records of the station before or after the years judged.
void countRecordsOutsidePeriod(FileCheck& check) {
  if (check.recordsCounted == 0) return;
  const auto recordsIn = [&check](int first, int end) {
    std::int64_t records = 0;
    for (int index = first; index < end; ++index) records += check.hours[index] & hourHasRecord;
    return records;
  };
  const int periodFirst = indexOfTrueHour(check.periodStart, check.convention);
  const int periodEnd = indexOfTrueHour(check.periodEnd, check.convention);
  check.recordsOutsidePeriod =
      recordsIn(check.earliestIndex, std::min(periodFirst, check.latestIndex + 1)) +
      recordsIn(std::max(periodEnd, check.earliestIndex), check.latestIndex + 1);
}

}  // namespace

void startFileCheck(FileCheck& check, std::string_view name, const CheckSettings& settings,
                    const ReadingChoice& reading, const JudgedStation& station,
                    const FieldJudge& judge, std::uint8_t* hours) {
  check = FileCheck{};
  check.name = name;
  check.settings = settings;
  check.reading = reading;
  check.stationKnown = station.known;
  check.station = station.station;
  check.convention = station.convention;
  check.judge = &judge;
  check.hours = hours;
  check.covers = companion::allocateHourFlags();
  if (!check.covers) throw std::bad_alloc();
}

void checkLine(FileCheck& check, std::string_view characters, std::int64_t line) {
  if (check.reading.reading == FileReading::cards) {
    checkCardLine(check, characters, line);
  } else if (!checkKnownMonthLine(check, characters, line)) {
    checkLineByRules(check, characters, line);
  }
}

// The words of whole cards' columns, into the columns themselves.
void gatherCardColumns(FileCheck& check) {
  const auto spread = [&check](std::uint64_t word, std::size_t first) {
    std::array<std::uint8_t, 8> bytes;
    std::memcpy(bytes.data(), &word, sizeof word);
    for (std::size_t byte = 0; byte < 8; ++byte) check.usedColumns[first + byte] |= bytes[byte];
  };
  for (std::size_t word = 0; word < cardWords; ++word) spread(check.usedWords[word], 8 * word);
  spread(check.usedWords[cardWords], cardImageColumns - 8);
  spread(check.usedWords[cardWords + 1], cardColumns - 8);
}

void finishFileCheck(FileCheck& check) {
  closeOtherStationRun(check);
  gatherCardColumns(check);
  if (check.settings.firstYear != 0) {
    check.periodStart = dayNumber(check.settings.firstYear % 100, 1, 1) * 24;
    check.periodEnd =
        nextPeriodUnitStart(dayNumber(check.settings.lastYear % 100, 10, 1) * 24, false);
  } else if (check.recordsCounted > 0) {
    const int earliest = trueHour(check.earliestIndex, check.convention);
    const int latest = trueHour(check.latestIndex, check.convention);
    check.periodStart = periodUnitStart(earliest, false);
    check.periodEnd = nextPeriodUnitStart(periodUnitStart(latest, false), false);
  } else {
    return;
  }
  const std::uint8_t* flags = check.hours + indexOfTrueHour(check.periodStart, check.convention);
  check.periods = countPeriods(flags, check.periodStart, check.periodEnd, check.settings.monthly);
  findGaps(check, flags);
  countRecordsOutsidePeriod(check);
  if (check.windCodes != nullptr) {
    check.wind.sectors = check.settings.sectors;
    countWind(check.windCodes + (flags - check.hours), check.periodStart, check.periodEnd,
              check.wind);
  }
}

void clearHours(FileCheck& check) {
  if (check.markedFirst >= 0) {
    std::fill(check.dayMarks + check.markedFirst, check.dayMarks + check.markedLast + 1,
              std::uint8_t{0});
  }
  if (check.recordsCounted == 0) return;
  std::fill(check.hours + check.earliestIndex, check.hours + check.latestIndex + 1,
            std::uint8_t{0});
  if (check.windCodes != nullptr) {
    std::fill(check.windCodes + check.earliestIndex, check.windCodes + check.latestIndex + 1,
              std::uint8_t{0});
  }
}

bool readsCleanly(const FileCheck& check) {
  return check.stops.count == 0 && check.undecodable.count == 0 &&
         check.otherKindLines.count == 0 && check.textForm == TextForm::plain;
}

bool inSequence(const FileCheck& check) {
  return check.repeats.count == 0 && check.outOfOrder.count == 0 &&
         check.otherStations.count == 0 && check.impossibleDates.count == 0 &&
         check.blankLines.count == 0;
}

}  // namespace talven::check
