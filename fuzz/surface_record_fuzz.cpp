// Fuzzes cutting a surface record from an arbitrary line, and what both
// options make of the record: its completeness report lines and its
// card-image line. Each is held against the plain reference: the eleven
// fields (or the error of the first integer field that does not read), the
// 49-column report line for every message, and the 79-column card line (or
// the error of the wind speed, checked before the temperature).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "edit/completeness_report.h"
#include "expand/card_image.h"
#include "expand/expansion.h"
#include "fuzz_checks.h"
#include "records/surface_record.h"
#include "reference_rules.h"

using talven::fuzzing::CaughtStop;
using talven::fuzzing::ReferenceRecord;
using talven::fuzzing::shown;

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

void checkReportLines(const talven::SurfaceRecord& record, const ReferenceRecord& expected) {
  constexpr std::string_view messages[] = {
      "  CEILING HEIGHT MISSING    ", "  WIND DIRECTION MISSING    ",
      "  WIND SPEED MISSING        ", "  TEMPERATURE MISSING       ",
      "  OPAQUE CLOUD COVER MISSING", " *OPAQUE CLOUD COVER MISSING"};
  for (const std::string_view message : messages) {
    const talven::OutputLine report = talven::formatReportLine(record, message);
    const std::string_view line = talven::finishedRecord(report);
    FUZZ_CHECK(line.size() == 49, shown(line));
    FUZZ_CHECK(line == talven::fuzzing::referenceReportLine(expected, message), shown(line));
  }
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

void checkConversionStop(const CaughtStop& stop, const ReferenceRecord& expected, int cardError) {
  FUZZ_CHECK(stop.number == cardError, stop.report);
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

void checkExpansion(const talven::SurfaceRecord& record, const ReferenceRecord& expected) {
  const auto card = talven::fuzzing::referenceCard(expected);
  talven::SurfaceRecord inHand = record;
  try {
    const talven::CardImageLine line =
        talven::formatCardImage(talven::expandRecord(inHand, lineNumber));
    FUZZ_CHECK(card.error == 0, "expanded, expected " + std::to_string(card.error));
    checkCardLine(std::string_view(line.data(), line.size()), card.line);
  } catch (const CaughtStop& stop) {
    checkConversionStop(stop, expected, card.error);
    return;
  }
  const bool filled = talven::fuzzing::allBlank(expected.opaqueCover) &&
                      !talven::fuzzing::allBlank(expected.totalCover);
  FUZZ_CHECK(
      talven::asView(inHand.opaqueCover) == (filled ? expected.totalCover : expected.opaqueCover),
      "opaque cover in hand after the expansion");
}

void checkCutStop(const CaughtStop& stop, const ReferenceRecord& expected,
                  const std::string& line) {
  FUZZ_CHECK(stop.number == expected.error, line + " stopped with " + stop.report);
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
  talven::InputLine input{characters, 0, talven::FieldSource{"obs.dat", lineNumber, 1}};
  talven::SurfaceRecord record;
  try {
    record = talven::cutSurfaceRecord(input);
  } catch (const CaughtStop& stop) {
    checkCutStop(stop, expected, line);
    return 0;
  }
  FUZZ_CHECK(expected.error == 0, line + " read, expected " + std::to_string(expected.error));
  FUZZ_CHECK(
      input.column >= 0 && input.column <= 28 && static_cast<std::size_t>(input.column) <= size,
      line);
  checkFields(record, expected, line);
  checkReportLines(record, expected);
  checkExpansion(record, expected);
  return 0;
}
