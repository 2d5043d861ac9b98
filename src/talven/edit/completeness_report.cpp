// The completeness report.
//
// Fields are tested in a fixed order: ceiling, wind direction, wind speed,
// temperature, opaque cover. A missing opaque cover is starred when the
// expansion option can derive it, that is when the ceiling or the total
// cover is present; a closing note then explains the star once, after the
// last line.
//
// Every line of a record begins with the same prefix, the station and the
// date (3X, I5.5, 1X, 4(I2.2, 1X)); it is placed once a record, and only
// for a record with a field missing, from its record columns, where those
// fields stand laid out already.
#include "edit/completeness_report.h"

#include <array>
#include <cstring>
#include <utility>

#include "core/output_line.h"
#include "core/record_layouts.h"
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

// 3X, then each date field and a blank.
constexpr int prefixIndent = 3;
constexpr int prefixWidth = prefixIndent + dateColumns + dateFieldCount;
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

// The text columns, those after the date columns, are tested eight at a
// time, the second eight overlapping the first.
constexpr int textColumnCount = surfaceRecordWidth - dateColumns;
static_assert(textColumnCount > 8 && textColumnCount <= 16);

// The columns of a text field among the text columns, one bit a column.
constexpr unsigned textColumnsOf(ObservationField field) {
  const FieldPlace& place = observationPlace(field);
  return ((1u << place.width) - 1) << (place.offset() - dateColumns);
}
constexpr unsigned ceilingColumns = textColumnsOf(ObservationField::ceiling);
constexpr unsigned windDirectionColumns = textColumnsOf(ObservationField::windDirection);
constexpr unsigned windSpeedColumns = textColumnsOf(ObservationField::windSpeed);
constexpr unsigned temperatureColumns = textColumnsOf(ObservationField::temperature);
constexpr unsigned totalCoverColumns = textColumnsOf(ObservationField::totalCover);
constexpr unsigned opaqueCoverColumns = textColumnsOf(ObservationField::opaqueCover);

// The record's text fields as they stand in the text columns of its line:
// ceiling, wind direction, wind speed, temperature, total and opaque cover.
// A field is missing when all its columns are blank.
unsigned missingLines(const char* textColumns) {
  constexpr int secondEight = textColumnCount - 8;
  const unsigned blank = blankColumns(textColumns) | blankColumns(textColumns + secondEight)
                                                         << secondEight;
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

// Where each date field stands in the prefix: a blank after each.
constexpr std::array<int, dateFieldCount> prefixColumns = [] {
  std::array<int, dateFieldCount> columns{};
  int column = prefixIndent;
  for (int field = 0; field < dateFieldCount; ++field) {
    columns[static_cast<std::size_t>(field)] = column;
    column += observationLayout[static_cast<std::size_t>(field)].width + 1;
  }
  return columns;
}();

// The prefix from the date fields as the record columns hold them.
// Unrolled, so that every copy is of a known size and place.
template <std::size_t... field>
void placePrefix(ReportLine& line, const char* recordColumns, std::index_sequence<field...>) {
  std::memset(line.data(), ' ', prefixWidth);
  (std::memcpy(line.data() + prefixColumns[field],
               recordColumns + observationLayout[field].offset(), observationLayout[field].size()),
   ...);
}

// The report lines of one record, given by its record columns, in the
// fixed order; sets `noteDue` when a starred opaque-cover line is shown.
void reportRecord(const char* recordColumns, bool& noteDue) {
  const unsigned lines = missingLines(recordColumns + dateColumns);
  // Most records lack nothing: the prefix is laid out off their path.
  if (lines == 0) [[likely]]
    return;
  ReportLine line;
  placePrefix(line, recordColumns, std::make_index_sequence<dateFieldCount>{});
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
