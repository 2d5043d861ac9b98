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

// The card of a common line whose date columns are digits, laid out from
// the line's own columns (see placeCardColumns) straight into the output
// file's buffer when the whole card fits there. The codes are worked out
// first, so a field that stops the run leaves no part of its card behind.
void writeCommonCard(const char* columns, LineNumber lineNumber, Unit& output) {
  const FixedText<2> windSpeedCode = encodeWindSpeed(textAt<3>(columns + 18), lineNumber);
  const TemperatureCode temperature = encodeTemperature(textAt<3>(columns + 21), lineNumber);
  const FixedText<2> totalCover = textAt<2>(columns + 24);
  const char totalCoverCode = encodeCover(totalCover);
  const char opaqueCoverCode =
      encodeOpaqueCover(textAt<2>(columns + 26), totalCover, textAt<3>(columns + 13));
  CardImageLine line;
  char* place = reserveRecord(output, cardImageWidth);
  char* card = place != nullptr ? place : line.data();
  placeCardColumns(card, columns, textAt<2>(columns + 16), windSpeedCode, temperature.lead,
                   temperature.tail, totalCoverCode, opaqueCoverCode);
  if (place == nullptr) RecordWriter::writeRecord(std::string_view(line.data(), line.size()));
}

// Every record after the first. From a text file, the common line goes
// from the input block to the output buffer in one pass, and so does any
// whole digit line; the others are cut and expanded by the general rules.
// A device's lines all take the general READ, finished line by line.
void writeRemainingCards(Unit& input, Unit& output) {
  SurfaceRecord record;
  if (input.device != Device::none) {
    while (readSurfaceRecord(record)) writeCardImage(record);
    return;
  }
  std::string_view characters;
  while (readFileLine(input, characters)) {
    if (isDigitLine(characters)) {
      writeCommonCard(characters.data(), input.linesRead, output);
    } else {
      cutInputLine(characters, record);
      writeCardImage(record);
    }
  }
}

}  // namespace

CardImageRecord expandRecord(SurfaceRecord& record, LineNumber lineNumber) {
  CardImageRecord card;
  card.windDirection = record.windDirection;
  card.windSpeedCode = encodeWindSpeed(record.windSpeed, lineNumber);
  const TemperatureCode temperature = encodeTemperature(record.temperature, lineNumber);
  card.temperatureLead = temperature.lead;
  card.temperatureTail = temperature.tail;
  card.totalCoverCode = encodeCover(record.totalCover);
  card.opaqueCoverCode =
      encodeOpaqueCover(record.opaqueCover, record.totalCover, record.ceiling);
  if (isBlank(asView(record.opaqueCover)) && !isBlank(asView(record.totalCover))) {
    record.opaqueCover = record.totalCover;
  }
  card.station = record.station;
  card.year = record.year;
  card.month = record.month;
  card.day = record.day;
  card.hour = record.hour;
  card.ceiling = record.ceiling;
  return card;
}

void runExpansion() {
  SurfaceRecord record;
  if (!readSurfaceRecord(record)) return;
  writeProgressLine(record);
  // The first card connects the output file.
  writeCardImage(record);
  writeRemainingCards(*findUnit(inputUnit), *findUnit(outputUnit));
}

}  // namespace talven
