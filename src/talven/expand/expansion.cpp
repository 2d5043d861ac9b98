// Running the expansion: the progress line after the first record, then
// one card-image line per record. The output file is connected by the
// first line written, so an empty input file makes no output file.
#include "expand/expansion.h"

#include "core/card_codec.h"
#include "core/card_image.h"
#include "core/output_line.h"
#include "core/record_layouts.h"
#include "records/record_input.h"
#include "transport/console.h"
#include "transport/record_writer.h"

namespace talven {
namespace {

constexpr std::string_view progressText = " * * * EXPANDING - STATION/YEAR: ";

// A field's columns as the record columns hold them laid out.
std::string_view laidOutField(const char* recordColumns, ObservationField field) {
  return {recordColumns + observationPlace(field).offset(), observationPlace(field).size()};
}

// 3X, the progress text, I5.5, 1X, I2.2: the station and the year as the
// record columns hold them laid out.
void writeProgressLine(const char* recordColumns) {
  OutputLine line;
  skipColumns(line, 3);
  placeText(line, progressText);
  placeText(line, laidOutField(recordColumns, ObservationField::station));
  skipColumns(line, 1);
  placeText(line, laidOutField(recordColumns, ObservationField::year));
  ConsoleWriter::writeRecord(finishedRecord(line));
}

// The card's lead is the record's own columns (see RecordColumns).
void writeCard(const char* recordColumns) {
  CardCodes codes;
  if (const auto fault = encodeCardCodes(recordColumns, codes)) stopOnRereadField(*fault);
  RecordWriter::writeLaidOutRecord<cardImageWidth>(
      [recordColumns, &codes](char* card) { placeCardColumns(card, recordColumns, codes); });
}

}  // namespace

void runExpansion() {
  RecordInHand record;
  if (!readRecord(record)) return;
  writeProgressLine(record.columns);
  // The first card connects the output file.
  do {
    writeCard(record.columns);
  } while (readRecord(record));
}

}  // namespace talven
