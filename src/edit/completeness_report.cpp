// The completeness report.
//
// Fields are tested in a fixed order: ceiling, wind direction, wind speed,
// temperature, opaque cover. A missing opaque cover is starred when the
// expansion option can derive it, that is when the ceiling or the total
// cover is present; a closing note then explains the star once, after the
// last line.
#include "edit/completeness_report.h"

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

OutputLine formatReportLine(const SurfaceRecord& record, std::string_view message) {
  OutputLine line;
  skipColumns(line, 3);
  placeInteger(line, record.station, 5, 5);
  skipColumns(line, 1);
  for (const std::int32_t value : {record.year, record.month, record.day, record.hour}) {
    placeInteger(line, value, 2, 2);
    skipColumns(line, 1);
  }
  placeText(line, message);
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
