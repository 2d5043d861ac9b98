// The completeness report.
//
// Fields are tested in a fixed order: ceiling, wind direction, wind speed,
// temperature, opaque cover. A missing opaque cover is starred when the
// expansion option can derive it, that is when the ceiling or the total
// cover is present; a closing note then explains the star once, after the
// last line.
#include "edit/completeness_report.h"

#include <algorithm>
#include <cstring>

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

void writeReportLine(const SurfaceRecord& record, std::string_view message) {
  ConsoleWriter::writeRecord(finishedRecord(formatReportLine(record, message)));
}

}  // namespace

// The columns before the message are fixed, so every field goes straight
// to its place: blanks in 1-3, the station in 4-8, then each two-digit value
// after a blank, and the message from column 22.
OutputLine formatReportLine(const SurfaceRecord& record, std::string_view message) {
  constexpr int messageColumn = 21;
  OutputLine line;
  char* columns = line.characters.data();
  std::memset(columns, ' ', messageColumn);
  writeIntegerField(record.station, 5, 5, columns + 3);
  writeIntegerField(record.year, 2, 2, columns + 9);
  writeIntegerField(record.month, 2, 2, columns + 12);
  writeIntegerField(record.day, 2, 2, columns + 15);
  writeIntegerField(record.hour, 2, 2, columns + 18);
  const size_t room = line.characters.size() - messageColumn;
  const size_t count = std::min(message.size(), room);
  std::memcpy(columns + messageColumn, message.data(), count);
  line.length = messageColumn + static_cast<int>(count);
  return line;
}

void reportMissingFields(const SurfaceRecord& record, bool& noteDue) {
  if (isBlank(asView(record.ceiling))) writeReportLine(record, ceilingMissing);
  if (isBlank(asView(record.windDirection))) writeReportLine(record, windDirectionMissing);
  if (isBlank(asView(record.windSpeed))) writeReportLine(record, windSpeedMissing);
  if (isBlank(asView(record.temperature))) writeReportLine(record, temperatureMissing);
  if (isBlank(asView(record.opaqueCover))) {
    if (isBlank(asView(record.ceiling)) && isBlank(asView(record.totalCover))) {
      writeReportLine(record, opaqueMissing);
    } else {
      writeReportLine(record, opaqueMissingDerivable);
      noteDue = true;
    }
  }
}

void runEdit() {
  bool noteDue = false;
  OutputLine header;
  skipColumns(header, 3);
  placeText(header, reportHeader);
  ConsoleWriter::writeRecord(finishedRecord(header));
  SurfaceRecord record;
  while (readSurfaceRecord(record)) reportMissingFields(record, noteDue);
  if (noteDue) {
    // 10X, / gives the empty record that shows as a blank line.
    ConsoleWriter::writeRecord("");
    ConsoleWriter::writeRecord(closingNote);
  }
}

}  // namespace talven
