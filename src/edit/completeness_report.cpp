// The completeness report.
//
// Fields are tested in a fixed order: ceiling, wind direction, wind speed,
// temperature, opaque cover. A missing opaque cover is starred when the
// expansion option can derive it, that is when the ceiling or the total
// cover is present; a closing note then explains the star once, after the
// last line.
//
// Every line of a record begins with the same 21 columns, the station and
// the date; they are laid out once a record, and only for a record with a
// field missing. Each line then goes straight into the screen buffer.
#include "edit/completeness_report.h"

#include <algorithm>
#include <cstring>

#include "transport/console.h"
#include "transport/record_reader.h"
#include "transport/units.h"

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

constexpr int messageWidth = 28;
constexpr int reportLineWidth = reportPrefixWidth + messageWidth;

// Every message is 28 columns, so a line is the prefix and the message.
void writeReportLine(const ReportPrefix& prefix, std::string_view message) {
  char* shown = reserveBlankLedRecord(reportLineWidth);
  if (shown != nullptr) {
    std::memcpy(shown, prefix.data() + 1, reportPrefixWidth - 1);
    std::memcpy(shown + reportPrefixWidth - 1, message.data(), messageWidth);
    return;
  }
  ConsoleWriter::writeRecord(finishedRecord(reportLine(prefix, message)));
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

void writeReportLines(const ReportPrefix& prefix, unsigned lines, bool& noteDue) {
  if ((lines & ceilingLine) != 0) writeReportLine(prefix, ceilingMissing);
  if ((lines & windDirectionLine) != 0) writeReportLine(prefix, windDirectionMissing);
  if ((lines & windSpeedLine) != 0) writeReportLine(prefix, windSpeedMissing);
  if ((lines & temperatureLine) != 0) writeReportLine(prefix, temperatureMissing);
  if ((lines & opaqueLine) != 0) writeReportLine(prefix, opaqueMissing);
  if ((lines & derivableOpaqueLine) != 0) {
    writeReportLine(prefix, opaqueMissingDerivable);
    noteDue = true;
  }
}

// The report of a common line whose date columns are digits, tested on the
// line itself; its prefix is those columns copied (see digitDateColumns)
// into their places.
void reportCommonLine(const char* columns, bool& noteDue) {
  const unsigned lines = missingLines(columns + dateColumns);
  if (lines == 0) return;
  ReportPrefix prefix;
  std::memcpy(prefix.data(), "   00000 00 00 00 00 ", reportPrefixWidth);
  std::memcpy(&prefix[3], columns, 5);
  std::memcpy(&prefix[9], columns + 5, 2);
  std::memcpy(&prefix[12], columns + 7, 2);
  std::memcpy(&prefix[15], columns + 9, 2);
  std::memcpy(&prefix[18], columns + 11, 2);
  writeReportLines(prefix, lines, noteDue);
}

// Every record of the input file; the first READ connects it. From a text
// file, the common line goes from the input block to the screen buffer in
// one pass, and so does any whole digit line; the others are cut by the
// general rules. A device's lines all take the general READ, finished line
// by line.
void reportAllRecords(bool& noteDue) {
  SurfaceRecord record;
  if (!readSurfaceRecord(record)) return;
  reportMissingFields(record, noteDue);
  Unit& input = *findUnit(inputUnit);
  if (input.device != Device::none) {
    while (readSurfaceRecord(record)) reportMissingFields(record, noteDue);
    return;
  }
  std::string_view characters;
  while (readFileLine(input, characters)) {
    if (isDigitLine(characters)) {
      reportCommonLine(characters.data(), noteDue);
    } else {
      cutInputLine(characters, record);
      reportMissingFields(record, noteDue);
    }
  }
}

}  // namespace

// The columns before the message are fixed, so every field goes straight
// to its place: blanks in 1-3, the station in 4-8, then each two-digit value
// after a blank, and the message from column 22.
ReportPrefix reportPrefix(const SurfaceRecord& record) {
  ReportPrefix prefix;
  prefix.fill(' ');
  writeIntegerField(record.station, 5, 5, &prefix[3]);
  writeIntegerField(record.year, 2, 2, &prefix[9]);
  writeIntegerField(record.month, 2, 2, &prefix[12]);
  writeIntegerField(record.day, 2, 2, &prefix[15]);
  writeIntegerField(record.hour, 2, 2, &prefix[18]);
  return prefix;
}

OutputLine reportLine(const ReportPrefix& prefix, std::string_view message) {
  OutputLine line;
  char* columns = line.characters.data();
  std::memcpy(columns, prefix.data(), reportPrefixWidth);
  const size_t room = line.characters.size() - reportPrefixWidth;
  const size_t count = std::min(message.size(), room);
  std::memcpy(columns + reportPrefixWidth, message.data(), count);
  line.length = reportPrefixWidth + static_cast<int>(count);
  return line;
}

OutputLine formatReportLine(const SurfaceRecord& record, std::string_view message) {
  return reportLine(reportPrefix(record), message);
}

void reportMissingFields(const SurfaceRecord& record, bool& noteDue) {
  std::array<char, surfaceRecordWidth - dateColumns> textColumns;
  placeTextColumns(record, textColumns.data());
  const unsigned lines = missingLines(textColumns.data());
  if (lines != 0) writeReportLines(reportPrefix(record), lines, noteDue);
}

void runEdit() {
  bool noteDue = false;
  OutputLine header;
  skipColumns(header, 3);
  placeText(header, reportHeader);
  ConsoleWriter::writeRecord(finishedRecord(header));
  reportAllRecords(noteDue);
  if (noteDue) {
    // 10X, / gives the empty record that shows as a blank line.
    ConsoleWriter::writeRecord("");
    ConsoleWriter::writeRecord(closingNote);
  }
}

}  // namespace talven
