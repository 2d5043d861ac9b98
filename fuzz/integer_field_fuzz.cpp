// Fuzzes the integer input field over arbitrary bytes, widths and starting
// columns. The first byte gives the width (0 to 47), the second the column
// the field starts at and whether the source names a line; the rest is the
// line. Every outcome is held against the plain reference: the value and the
// column after the field where it reads, the error number and the whole
// shape of the report where it fails and the program stops on it. The column never passes the line
// end nor the field's width.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/field_fault.h"
#include "core/integer_field.h"
#include "fuzz_checks.h"
#include "records/record_input.h"
#include "reference_rules.h"

using talven::fuzzing::shown;
using talven::fuzzing::StopCaught;

namespace {

struct FieldCase {
  int width;
  std::size_t start;
  int lineNumber;
  std::string_view line;
};

FieldCase caseFrom(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data) + 2, size - 2);
  return FieldCase{data[0] % 48, data[1] % (line.size() + 1), (data[1] & 0x80) != 0 ? 31 : 0, line};
}

std::string described(const FieldCase& field) {
  return "width " + std::to_string(field.width) + " from column " + std::to_string(field.start) +
         " of '" + shown(field.line) + "'";
}

void checkReads(const FieldCase& field, const talven::InputLine& line, std::int32_t value) {
  const auto expected =
      talven::fuzzing::referenceIntegerField(field.line, field.start, field.width);
  FUZZ_CHECK(expected.error == 0,
             described(field) + " read, expected " + std::to_string(expected.error));
  FUZZ_CHECK(value == expected.value, described(field) + " gave " + std::to_string(value));
  FUZZ_CHECK(static_cast<std::size_t>(line.column) == expected.column, described(field));
}

void checkStops(const FieldCase& field, const talven::InputLine& line, const StopCaught& stop) {
  const auto expected =
      talven::fuzzing::referenceIntegerField(field.line, field.start, field.width);
  FUZZ_CHECK(static_cast<int>(stop.number) == expected.error,
             described(field) + " stopped with " + stop.report);
  FUZZ_CHECK(stop.operation == talven::Operation::read && stop.name == "CON", stop.report);
  FUZZ_CHECK(static_cast<std::size_t>(line.column) <= field.line.size(), described(field));
  talven::fuzzing::checkReportShape(stop, ": READ(");
  if (field.lineNumber != 0)
    FUZZ_CHECK(stop.report.find(", LINE 31, COLUMN") != std::string::npos, stop.report);
  // The report names the field's first column, counted from 1.
  const std::string first = std::to_string(field.start + 1);
  FUZZ_CHECK(stop.report.find("COLUMN " + first + ": '") != std::string::npos ||
                 stop.report.find("COLUMNS " + first + "-") != std::string::npos,
             stop.report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  talven::fuzzing::interceptStops();
  const FieldCase field = caseFrom(data, size);
  talven::InputLine line{field.line, static_cast<int>(field.start)};
  const int start = line.column;
  const talven::IntegerRead read = talven::readIntegerField(line, field.width);
  if (!read.failure) {
    checkReads(field, line, read.value);
  } else {
    try {
      talven::stopOnField(talven::faultAt(*read.failure, field.line, start, field.width, start + 1),
                          "CON", field.lineNumber);
    } catch (const StopCaught& stop) {
      checkStops(field, line, stop);
    }
  }
  const auto column = static_cast<std::size_t>(line.column);
  FUZZ_CHECK(column >= field.start && column <= field.line.size(), described(field));
  FUZZ_CHECK(column - field.start <= static_cast<std::size_t>(field.width), described(field));
  return 0;
}
