// Running the expansion: the progress line after the first record, then
// one card-image line per record. The output file is connected by the
// first line written, so an empty input file makes no output file.
#include "expand/expansion.h"

#include "expand/field_codes.h"
#include "records/output_line.h"
#include "transport/console.h"
#include "transport/record_reader.h"
#include "transport/record_writer.h"
#include "transport/units.h"

namespace talven {
namespace {

constexpr std::string_view progressText = " * * * EXPANDING - STATION/YEAR: ";

// 3X, the progress text, I5.5, 1X, I2.2.
void writeProgressLine(const SurfaceRecord& first) {
  OutputLine line;
  skipColumns(line, 3);
  placeText(line, progressText);
  placeInteger(line, first.station, 5, 5);
  skipColumns(line, 1);
  placeInteger(line, first.year, 2, 2);
  ConsoleWriter::writeRecord(finishedRecord(line));
}

void writeCardImage(SurfaceRecord& record) {
  const CardImageLine line =
      formatCardImage(expandRecord(record, RecordReader::lineNumber(inputUnit)));
  RecordWriter::writeRecord(std::string_view(line.data(), line.size()));
}

}  // namespace

CardImageRecord expandRecord(SurfaceRecord& record, int lineNumber) {
  CardImageRecord card;
  card.windSpeedCode = encodeWindSpeed(record.windSpeed, lineNumber);
  const TemperatureCode temperature = encodeTemperature(record.temperature, lineNumber);
  card.temperatureLead = temperature.lead;
  card.temperatureTail = temperature.tail;
  if (!isBlank(asView(record.opaqueCover))) {
    card.opaqueCoverCode = encodeCover(record.opaqueCover);
  } else if (!isBlank(asView(record.totalCover))) {
    record.opaqueCover = record.totalCover;
    card.opaqueCoverCode = encodeCover(record.opaqueCover);
  } else {
    card.opaqueCoverCode = opaqueFromCeiling(record.ceiling);
  }
  card.totalCoverCode = encodeCover(record.totalCover);
  card.station = record.station;
  card.year = record.year;
  card.month = record.month;
  card.day = record.day;
  card.hour = record.hour;
  card.ceiling = record.ceiling;
  card.windDirection = record.windDirection;
  return card;
}

void runExpansion() {
  SurfaceRecord record;
  if (!readSurfaceRecord(record)) return;
  writeProgressLine(record);
  do {
    writeCardImage(record);
  } while (readSurfaceRecord(record));
}

}  // namespace talven
