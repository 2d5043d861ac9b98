// The completeness report.
//
// Fields are tested in a fixed order: ceiling, wind direction, wind speed,
// temperature, opaque cover. A missing opaque cover is starred when the
// expansion option can derive it, that is when the ceiling or the total
// cover is present; a closing note then explains the star once, after the
// last line.
//
// Every line of a record begins with the same 21 columns, the station and
// the date (3X, I5.5, 1X, 4(I2.2, 1X)); they are placed once a record, and
// only for a record with a field missing, from its record columns, where
// those fields stand laid out already.
#include "edit/completeness_report.h"

#include <array>
#include <cstring>

#include "core/output_line.h"
#include "records/record_input.h"
#include "transport/console.h"

namespace talven {
namespace {

constexpr std::string_view reportHeader = " STN  YR MO DA HR";
constexpr std::string_view ceilingMissing = "  CEILING HEIGHT MISSING    ";
constexpr std::string_view windDirectionMissing = "  WIND DIRECTION MISSING    ";
constexpr std::string_view windSpeedMissing = "  WIND SPEED MISSING        ";
constexpr std::string_view temperatureMissing = "  TEMPERATURE MISSING       ";
constexpr std::string_view opaqueMissing = "  OPAQUE CLOUD COVER MISSING";
constexpr std::string_view opaqueMissingDerivable = " *OPAQUE CLOUD COVER MISSING";
constexpr std::string_view closingNote =
    " * OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION";

constexpr int prefixWidth = 21;
constexpr int messageWidth = 28;
constexpr int reportLineWidth = prefixWidth + messageWidth;

// The 49-column report line of one record: its prefix, then a message.
using ReportLine = std::array<char, reportLineWidth>;

// Every message is 28 columns, so a line is the prefix and the message.
void writeReportLine(ReportLine& line, std::string_view message) {
  std::memcpy(line.data() + prefixWidth, message.data(), messageWidth);
  ConsoleWriter::writeRecord(std::string_view(line.data(), line.size()));
}

// The report lines a record needs, one bit a line, in the order they come.
constexpr unsigned ceilingLine = 1;
constexpr unsigned windDirectionLine = 2;
constexpr unsigned windSpeedLine = 4;
constexpr unsigned temperatureLine = 8;
constexpr unsigned opaqueLine = 16;
constexpr unsigned derivableOpaqueLine = 32;

// The columns of each text field among columns 14-28, one bit a column.
constexpr unsigned ceilingColumns = 0x0007;
constexpr unsigned windDirectionColumns = 0x0018;
constexpr unsigned windSpeedColumns = 0x00E0;
constexpr unsigned temperatureColumns = 0x0700;
constexpr unsigned totalCoverColumns = 0x1800;
constexpr unsigned opaqueCoverColumns = 0x6000;

// The record's text fields as they stand in columns 14-28 of its line:
// ceiling, wind direction, wind speed, temperature, total and opaque cover.
// A field is missing when all its columns are blank.
unsigned missingLines(const char* textColumns) {
  const unsigned blank = blankColumns(textColumns) | blankColumns(textColumns + 7) << 7;
  auto missing = [blank](unsigned columns) { return (blank & columns) == columns; };
  const bool ceiling = missing(ceilingColumns);
  unsigned lines = 0;
  if (ceiling) lines |= ceilingLine;
  if (missing(windDirectionColumns)) lines |= windDirectionLine;
  if (missing(windSpeedColumns)) lines |= windSpeedLine;
  if (missing(temperatureColumns)) lines |= temperatureLine;
  if (missing(opaqueCoverColumns)) {
    lines |= ceiling && missing(totalCoverColumns) ? opaqueLine : derivableOpaqueLine;
  }
  return lines;
}

void writeReportLines(ReportLine& line, unsigned lines, bool& noteDue) {
  if ((lines & ceilingLine) != 0) writeReportLine(line, ceilingMissing);
  if ((lines & windDirectionLine) != 0) writeReportLine(line, windDirectionMissing);
  if ((lines & windSpeedLine) != 0) writeReportLine(line, windSpeedMissing);
  if ((lines & temperatureLine) != 0) writeReportLine(line, temperatureMissing);
  if ((lines & opaqueLine) != 0) writeReportLine(line, opaqueMissing);
  if ((lines & derivableOpaqueLine) != 0) {
    writeReportLine(line, opaqueMissingDerivable);
    noteDue = true;
  }
}

// The report lines of one record, given by its record columns, in the
// fixed order; sets `noteDue` when a starred opaque-cover line is shown.
void reportRecord(const char* recordColumns, bool& noteDue) {
  const unsigned lines = missingLines(recordColumns + dateColumns);
  if (lines == 0) return;
  ReportLine line;
  std::memcpy(line.data(), "   00000 00 00 00 00 ", prefixWidth);
  std::memcpy(&line[3], recordColumns, 5);
  std::memcpy(&line[9], recordColumns + 5, 2);
  std::memcpy(&line[12], recordColumns + 7, 2);
  std::memcpy(&line[15], recordColumns + 9, 2);
  std::memcpy(&line[18], recordColumns + 11, 2);
  writeReportLines(line, lines, noteDue);
}

}  // namespace

// Every record of the input file; the first READ connects it.
void runEdit() {
  bool noteDue = false;
  OutputLine header;
  skipColumns(header, 3);
  placeText(header, reportHeader);
  ConsoleWriter::writeRecord(finishedRecord(header));
  RecordInHand record;
  while (readRecord(record)) reportRecord(record.columns, noteDue);
  if (noteDue) {
    // 10X, / gives the empty record that shows as a blank line.
    ConsoleWriter::writeRecord("");
    ConsoleWriter::writeRecord(closingNote);
  }
}

}  // namespace talven
