// Fuzzes cutting a surface record from an arbitrary line, and what both
// options make of the record: its record columns, from which the report
// lines are laid out, and its card-image line. Each is held against the
// plain reference: the eleven fields (or the error of the first integer
// field that does not read), the station and date laid out as the report
// lines show them, and the 79-column card line (or the error of the wind
// speed, checked before the temperature).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/card_codec.h"
#include "core/card_image.h"
#include "core/surface_record.h"
#include "fuzz_checks.h"
#include "records/record_input.h"
#include "reference_rules.h"

using talven::fuzzing::ReferenceRecord;
using talven::fuzzing::shown;
using talven::fuzzing::StopCaught;

namespace {

constexpr int lineNumber = 3;

void checkFields(const talven::SurfaceRecord& record, const ReferenceRecord& expected,
                 const std::string& line) {
  const std::int32_t integers[5] = {record.station, record.year, record.month, record.day,
                                    record.hour};
  for (int field = 0; field < 5; ++field) {
    FUZZ_CHECK(integers[field] == expected.integers[field],
               "field " + std::to_string(field) + " of " + line);
  }
  FUZZ_CHECK(talven::asView(record.ceiling) == expected.ceiling, line);
  FUZZ_CHECK(talven::asView(record.windDirection) == expected.windDirection, line);
  FUZZ_CHECK(talven::asView(record.windSpeed) == expected.windSpeed, line);
  FUZZ_CHECK(talven::asView(record.temperature) == expected.temperature, line);
  FUZZ_CHECK(talven::asView(record.totalCover) == expected.totalCover, line);
  FUZZ_CHECK(talven::asView(record.opaqueCover) == expected.opaqueCover, line);
}

// The report line of every message begins with three blanks and columns
// 1-13 of the record laid out with a blank after each field.
void checkRecordColumns(const talven::RecordColumns& columns, const ReferenceRecord& expected) {
  const std::string shownDate =
      std::string(columns.data(), 5) + " " + std::string(columns.data() + 5, 2) + " " +
      std::string(columns.data() + 7, 2) + " " + std::string(columns.data() + 9, 2) + " " +
      std::string(columns.data() + 11, 2) + " ";
  const std::string line = "   " + shownDate + "  WIND SPEED MISSING        ";
  FUZZ_CHECK(line == talven::fuzzing::referenceReportLine(expected, "  WIND SPEED MISSING        "),
             shown(line));
  const std::string text(columns.data() + 13, 15);
  FUZZ_CHECK(text == expected.ceiling + expected.windDirection + expected.windSpeed +
                         expected.temperature + expected.totalCover + expected.opaqueCover,
             shown(text));
}

bool blankColumns(std::string_view line, int first, int last) {
  for (int column = first; column <= last; ++column) {
    if (line[static_cast<std::size_t>(column - 1)] != ' ') return false;
  }
  return true;
}

void checkCardLine(std::string_view card, const std::string& expected) {
  FUZZ_CHECK(card.size() == 79, shown(card));
  FUZZ_CHECK(blankColumns(card, 17, 38) && blankColumns(card, 43, 46) &&
                 blankColumns(card, 50, 55) && blankColumns(card, 57, 78),
             shown(card));
  FUZZ_CHECK(card == expected, shown(card) + "\nexpected\n" + shown(expected));
}

void checkConversionStop(const StopCaught& stop, const ReferenceRecord& expected, int cardError) {
  FUZZ_CHECK(static_cast<int>(stop.number) == cardError, stop.report);
  FUZZ_CHECK(stop.operation == talven::Operation::read && stop.name == "internal", stop.report);
  talven::fuzzing::checkReportShape(stop, ": READ(");
  // The wind speed is read first: only a good or blank one lets the
  // temperature be the one named.
  const bool windSpeedBad =
      !talven::fuzzing::allBlank(expected.windSpeed) &&
      talven::fuzzing::referenceIntegerField(expected.windSpeed, 0, 3).error != 0;
  const std::string first = windSpeedBad ? "19" : "22";
  FUZZ_CHECK(stop.report.find(", LINE 3, COLUMN " + first + ": '") != std::string::npos ||
                 stop.report.find(", LINE 3, COLUMNS " + first + "-") != std::string::npos,
             stop.report);
}

void checkExpansion(const talven::RecordColumns& columns, const ReferenceRecord& expected) {
  const auto card = talven::fuzzing::referenceCard(expected);
  talven::CardCodes codes;
  const auto fault = talven::encodeCardCodes(columns.data(), codes);
  if (fault) {
    try {
      talven::stopOnField(*fault, "internal", lineNumber);
    } catch (const StopCaught& stop) {
      checkConversionStop(stop, expected, card.error);
    }
    return;
  }
  FUZZ_CHECK(card.error == 0, "expanded, expected " + std::to_string(card.error));
  talven::CardImageLine line;
  talven::placeCardColumns(line.data(), columns.data(), codes);
  checkCardLine(std::string_view(line.data(), line.size()), card.line);
}

void checkCutStop(const StopCaught& stop, const ReferenceRecord& expected,
                  const std::string& line) {
  FUZZ_CHECK(static_cast<int>(stop.number) == expected.error,
             line + " stopped with " + stop.report);
  FUZZ_CHECK(stop.operation == talven::Operation::read && stop.name == "obs.dat", stop.report);
  talven::fuzzing::checkReportShape(stop, ": READ(");
  FUZZ_CHECK(stop.report.find(", LINE 3, COLUMN") != std::string::npos, stop.report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talven::fuzzing::interceptStops();
  const std::string_view characters(reinterpret_cast<const char*>(data), size);
  const ReferenceRecord expected = talven::fuzzing::referenceRecord(characters);
  const std::string line = "'" + shown(characters) + "'";
  talven::SurfaceRecord record;
  if (const auto fault = talven::cutSurfaceRecord(characters, record)) {
    FUZZ_CHECK(fault->firstColumn >= 1 && fault->firstColumn <= 13, line);
    try {
      talven::stopOnField(*fault, "obs.dat", lineNumber);
    } catch (const StopCaught& stop) {
      checkCutStop(stop, expected, line);
    }
    return 0;
  }
  FUZZ_CHECK(expected.error == 0, line + " read, expected " + std::to_string(expected.error));
  checkFields(record, expected, line);
  talven::RecordColumns columns;
  talven::layOutRecord(record, columns.data());
  checkRecordColumns(columns, expected);
  checkExpansion(columns, expected);
  return 0;
}
