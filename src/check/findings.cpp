// The rows of the findings list, each made of the same texts as the
// report's entries.
#include "check/findings.h"

#include "check/file_check.h"
#include "check/report_text.h"

namespace talven::check {
namespace {

// The words of the kind column. writeRow appends them without csvField, so a name added here must
// hold no comma or quote. With no default case, a compiler that warns about switches can point at
// a kind left without a name.
std::string_view kindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::absent: return "absent";
    case FindingKind::missing: return "missing";
    case FindingKind::repeat: return "repeat";
    case FindingKind::outOfOrder: return "out-of-order";
    case FindingKind::otherStation: return "other-station";
    case FindingKind::impossibleDate: return "impossible-date";
    case FindingKind::blankLine: return "blank-line";
    case FindingKind::invalid: return "invalid";
    case FindingKind::stopsExpansion: return "stops-expansion";
    case FindingKind::doesNotReadBack: return "does-not-read-back";
    case FindingKind::undecodable: return "undecodable";
    case FindingKind::range: return "range";
    case FindingKind::otherKind: return "other-kind";
  }
  return "";
}

// One row; `line` 0 for none, `place` for the station, date and hour.
void writeRow(FileCheck& check, std::int64_t line, const RecordPlace& place, FindingKind kind,
              std::string_view field, std::string_view text) {
  // Dereferenced without a test, so the find functions below may be called only while a findings
  // list is being written.
  FindingsOutput& output = *check.findings;
  // The name is compared by address and length, not by its characters, so csvText runs only when
  // the file changes and not for every row. This relies on two files' names not sharing both
  // address and length.
  if (output.fileName.data() != check.name.data() || output.fileName.size() != check.name.size()) {
    output.fileName = check.name;
    output.fileField = csvText(check.name);
  }
  std::string& row = output.file.buffer;
  row += output.fileField;
  row += ',';
  // Only the value is conditional; the commas are written either way, so a row without a line or
  // station still has its eight columns.
  if (line > 0) row += std::to_string(line);
  row += ',';
  if (place.stationKnown) row += stationText(place.station);
  row += ',';
  if (place.hourIndex >= 0) {
    // The label is cut in two: its first dateLabelWidth characters are the date, the one after
    // them is skipped, and the rest is the hour. A change to the form of indexLabel must keep that
    // layout.
    const std::string label = indexLabel(check, place.hourIndex);
    row.append(label, 0, dateLabelWidth);
    row += ',';
    row.append(label, dateLabelWidth + 1, std::string::npos);
  } else {
    // Stands for the comma between date and hour, which the other branch writes between its two
    // halves.
    row += ',';
  }
  row += ',';
  row += kindName(kind);
  row += ',';
  row += field;
  row += ',';
  // The text is the one column escaped in every row: it can quote the file's own characters, and
  // some texts, such as that of a station run, contain a comma.
  row += csvField(text);
  row += reportLineEnd;
  // Called only after the line end, so the buffer it looks at ends with a whole row.
  writeIfFull(output.file);
}

RecordPlace fileStationAt(const FileCheck& check, int hourIndex) {
  return {check.stationKnown, check.station, hourIndex};
}

// Both notes on a wind with one half lacking go under wind_direction, whichever half that is. The
// lateYear case is there for completeness of the switch; findRanges skips that note before asking.
std::string_view noteField(NoteKind kind) {
  switch (kind) {
    case NoteKind::coldTemperature:
    case NoteKind::hotTemperature: return "temperature";
    case NoteKind::strongWind:
    case NoteKind::fastCardWind: return "wind_speed";
    case NoteKind::highDirection:
    case NoteKind::directionWithoutSpeed:
    case NoteKind::speedWithoutDirection: return "wind_direction";
    case NoteKind::lateYear: return "record";
  }
  return "";
}

// Blank fields are the ones the edit option reports missing (of the
// covers, the opaque one); a field there and not valid needs substituting
// as much as a missing one.
// `text(field)` quotes the field's columns.
template <typename Text>
void findStandings(FileCheck& check, std::int64_t line, const RecordPlace& place,
                   const RecordStandings& standings, Text text) {
  for (const ObservationField field : valueFields) {
    const FieldStanding standing = standings[valueIndex(field)];
    // A blank total cover gets no row here; it matters only together with a blank opaque cover,
    // tested after the loop. An invalid total cover still gets its row below.
    if (standing == FieldStanding::blank && field != ObservationField::totalCover) {
      writeRow(check, line, place, FindingKind::missing, csvFieldName(field), "");
    } else if (standing == FieldStanding::invalid) {
      // The only call of `text`, so a field's columns are quoted only when they are invalid.
      writeRow(check, line, place, FindingKind::invalid, csvFieldName(field), text(field));
    }
  }
  // No cover at all is what fails the stability figures, and no field
  // the edit option names: a row of its own.
  if (standings[valueIndex(ObservationField::totalCover)] == FieldStanding::blank &&
      standings[valueIndex(ObservationField::opaqueCover)] == FieldStanding::blank) {
    // Comes on top of the opaque cover's own missing row, so a record with both covers blank gives
    // two rows, and one with only the total blank gives none.
    writeRow(check, line, place, FindingKind::missing, "cloud_cover", "");
  }
}

}  // namespace

// The header only goes into the buffer here and is written out with the rows that follow. Its
// eight names must keep the order in which writeRow appends the columns.
bool openFindings(const std::string& name, FindingsOutput& output) {
  if (!openOutputFile(name, output.file)) return false;
  output.file.buffer = "file,line,station,date,hour,kind,field,text";
  output.file.buffer += reportLineEnd;
  return true;
}

// Goes by the order of the enumerators: a field declared before windDirection leaves the column
// empty, so moving enumerators changes the list.
std::string_view findingFieldName(ObservationField field) {
  return field >= ObservationField::windDirection ? csvFieldName(field) : "";
}

// One row for the whole gap, placed at its first hour and without a line number. Both ends count:
// a gap from 5 to 7 is 3 hours, one from 5 to 5 is "1 hour". The gap is in true hours, so its
// start is turned into an hour index for the label.
void findAbsent(FileCheck& check, const Gap& gap) {
  const int hours = gap.last - gap.first + 1;
  writeRow(check, 0, fileStationAt(check, indexOfTrueHour(gap.first, check.convention)),
           FindingKind::absent, "", std::to_string(hours) + (hours == 1 ? " hour" : " hours"));
}

// Blank fields are the ones the edit option reports missing (of the
// covers, the opaque one); a field there and not valid needs substituting
// as much as a missing one.
void findFieldStandings(FileCheck& check, std::int64_t line, const RecordPlace& place,
                        const RecordTexts& texts) {
  RecordStandings standings;
  standingsOf(*check.judge, texts, standings);
  findStandings(check, line, place, standings, [&](ObservationField field) {
    return quoted(texts[field], observationPlace(field).width);
  });
}

// Unlike findFieldStandings, this takes the standings already worked out in the card's judgement
// and judges nothing again.
void findCardStandings(FileCheck& check, std::int64_t line, const RecordPlace& place,
                       std::string_view characters, const CardJudgement& judgement) {
  findStandings(check, line, place, judgement.standings, [&](ObservationField field) {
    const FieldPlace& columns = cardPlace(field);
    // A card may end inside a field, so the width is cut to what the line holds: a field of 5
    // columns at offset 20 of a 22-character line quotes 2. This relies on an invalid field
    // starting within the line.
    return quoted(characters.data() + columns.offset(),
                  std::min(columns.width, static_cast<int>(characters.size()) - columns.offset()));
  });
}

void findRepeat(FileCheck& check, const HourFinding& repeat) {
  writeRow(check, repeat.line, fileStationAt(check, repeat.hourIndex), FindingKind::repeat, "",
           "read before");
}

void findOutOfOrder(FileCheck& check, const HourFinding& finding) {
  writeRow(check, finding.line, fileStationAt(check, finding.hourIndex), FindingKind::outOfOrder,
           "",
           "after " + indexLabel(check, finding.previousHourIndex) + " on line " +
               std::to_string(finding.previousLine));
}

void findOtherStation(FileCheck& check, const StationRun& run, int firstHourIndex) {
  const std::string text = run.firstLine == run.lastLine
                               ? std::string("1 record")
                               : std::to_string(run.lastLine - run.firstLine + 1) +
                                     " records, lines " + std::to_string(run.firstLine) + "-" +
                                     std::to_string(run.lastLine);
  writeRow(check, run.firstLine, {true, run.station, firstHourIndex}, FindingKind::otherStation, "",
           text);
}

// A date that is not in the calendar has no hour index, so -1 leaves the date and hour columns
// empty and the fields as read go into the text.
void findImpossibleDate(FileCheck& check, const DateFinding& date) {
  writeRow(check, date.line, {true, date.station, -1}, FindingKind::impossibleDate, "record",
           dateFieldsText(date));
}

void findBlankLine(FileCheck& check, std::int64_t line) {
  writeRow(check, line, {}, FindingKind::blankLine, "record",
           "the expansion writes a card of zeros");
}

// Of a card, columns that do not read are no stop: no program stops on
// them, but no card reader reads them either.
void findStop(FileCheck& check, const LineFailure& stop, const RecordPlace& place,
              std::string_view field) {
  const FindingKind kind = check.reading.reading == FileReading::cards
                               ? FindingKind::undecodable
                               : FindingKind::stopsExpansion;
  writeRow(check, stop.line, place, kind, field, stopText(stop));
}

void findMismatch(FileCheck& check, const Mismatch& mismatch, const RecordPlace& place) {
  writeRow(check, mismatch.line, place, FindingKind::doesNotReadBack,
           findingFieldName(mismatch.field), mismatchText(mismatch));
}

// Bit k of `notes` stands for the NoteKind of value k, and each bit set gives its own row, so one
// record can have several.
void findRanges(FileCheck& check, unsigned notes, std::int64_t line, const RecordPlace& place) {
  for (int kind = 0; kind < noteKinds; ++kind) {
    // A date after 1995 is how the file's years are read, not a finding.
    if ((notes & (1u << kind)) == 0 || kind == static_cast<int>(NoteKind::lateYear)) continue;
    writeRow(check, line, place, FindingKind::range, noteField(static_cast<NoteKind>(kind)),
             noteText(static_cast<NoteKind>(kind)));
  }
}

void findOtherKindLine(FileCheck& check, std::int64_t line) {
  writeRow(check, line, {}, FindingKind::otherKind, "record",
           check.reading.reading == FileReading::cards ? "an observation line among cards"
                                                       : "a card line among observations");
}

void findUndecodable(FileCheck& check, const UndecodableField& field, const RecordPlace& place) {
  writeRow(check, field.line, place, FindingKind::undecodable, csvFieldName(field.field),
           undecodableText(field));
}

void findTextForm(FileCheck& check) {
  writeRow(check, 1, {}, FindingKind::stopsExpansion, "record", textFormNote(check.textForm));
}

}  // namespace talven::check
