// The findings list (--findings): every finding of every file, one CSV row
// each, CR LF after every row, written as the check meets it, so that the
// list is as long as the files call for and memory stays the same:
//
//   file,line,station,date,hour,kind,field,text
//
// `line` is the line of the file (empty for a stretch of absent hours),
// `date` and `hour` the hour as the file writes it (empty where a line has
// none), `field` the field the finding is about (empty for a whole record;
// cloud_cover for a record with neither cover, the cover the stability
// figures want).
// A stretch of absent hours or of another station's records is one row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/card_judgement.h"
#include "companion/output_file.h"
#include "core/field_judgement.h"
#include "platform/platform.h"

namespace talven::check {

struct FileCheck;
struct Gap;
struct HourFinding;
struct StationRun;
struct DateFinding;
struct LineFailure;

enum class FindingKind : std::uint8_t {
  absent,
  missing,
  repeat,
  outOfOrder,
  otherStation,
  impossibleDate,
  blankLine,
  invalid,
  stopsExpansion,
  doesNotReadBack,
  undecodable,
  range,
  otherKind
};

// Where the findings go.
struct FindingsOutput {
  companion::OutputFile file;
  std::string_view fileName;  // the file whose rows are being written
  std::string fileField;      // its name as a CSV field
};

// Opens (or creates) the file and writes the header; false with the
// failure kept when it cannot be opened.
bool openFindings(const std::string& name, FindingsOutput& output);

// Where a line's record stands, for its row: its station and hour index,
// either unknown (-1 for no hour).
struct RecordPlace {
  bool stationKnown = false;
  std::int32_t station = 0;
  int hourIndex = -1;
};

// The rows of each kind of finding, for the file being checked.
void findAbsent(FileCheck& check, const Gap& gap);
void findFieldStandings(FileCheck& check, std::int64_t line, const RecordPlace& place,
                        const RecordTexts& texts);
void findRepeat(FileCheck& check, const HourFinding& repeat);
void findOutOfOrder(FileCheck& check, const HourFinding& finding);
void findOtherStation(FileCheck& check, const StationRun& run, int firstHourIndex);
void findImpossibleDate(FileCheck& check, const DateFinding& date);
void findBlankLine(FileCheck& check, std::int64_t line);
void findStop(FileCheck& check, const LineFailure& stop, const RecordPlace& place,
              std::string_view field);
void findMismatch(FileCheck& check, const Mismatch& mismatch, const RecordPlace& place);
void findRanges(FileCheck& check, unsigned notes, std::int64_t line, const RecordPlace& place);
void findTextForm(FileCheck& check);
void findOtherKindLine(FileCheck& check, std::int64_t line);
void findUndecodable(FileCheck& check, const UndecodableField& field, const RecordPlace& place);
void findCardStandings(FileCheck& check, std::int64_t line, const RecordPlace& place,
                       std::string_view characters, const CardJudgement& judgement);

// The field names of the findings and of the fill log.
std::string_view findingFieldName(ObservationField field);

}  // namespace talven::check
