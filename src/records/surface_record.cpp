// Reading the input file one observation at a time.
#include "records/surface_record.h"

#include <cstring>

#include "records/integer_field.h"
#include "transport/record_reader.h"
#include "transport/units.h"

namespace talven {
namespace {

constexpr int recordWidth = 28;
constexpr int integerColumns = 13;  // columns 1-13: station, year, month, day, hour

// Whether the eight characters from `from` on are all decimal digits,
// tested together: a byte is a digit when its high half is 3 and stays 3
// once 6 is added to it. A byte of 0xFA or more carries into the next one
// as 6 is added, but it fails the test itself, and so does the whole.
bool eightDigits(const char* from) {
  std::uint64_t bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  constexpr std::uint64_t highHalves = 0xF0F0F0F0F0F0F0F0;
  const std::uint64_t carried = (bytes + 0x0606060606060606) & highHalves;
  return ((bytes & highHalves) | (carried >> 4)) == 0x3333333333333333;
}

// Digits from `from` on, as a number; the caller knows they are all digits.
std::int32_t digitsValue(const char* from, int width) {
  std::int32_t value = 0;
  for (int index = 0; index < width; ++index) value = value * 10 + (from[index] - '0');
  return value;
}

// Nearly every line is a whole one with nothing but digits in columns 1-13.
// Such a line is cut at its fixed columns in one pass, which gives exactly
// the record the field rules give; any other line is left to them. It
// takes the line's characters alone, so the usual line needs no InputLine.
bool cutWholeDigitLine(std::string_view characters, SurfaceRecord& record) {
  if (characters.size() < static_cast<size_t>(recordWidth)) return false;
  const char* columns = characters.data();
  if (!eightDigits(columns) || !eightDigits(columns + integerColumns - 8)) return false;
  record.station = digitsValue(columns, 5);
  record.year = digitsValue(columns + 5, 2);
  record.month = digitsValue(columns + 7, 2);
  record.day = digitsValue(columns + 9, 2);
  record.hour = digitsValue(columns + 11, 2);
  std::memcpy(record.ceiling.data(), columns + 13, 3);
  std::memcpy(record.windDirection.data(), columns + 16, 2);
  std::memcpy(record.windSpeed.data(), columns + 18, 3);
  std::memcpy(record.temperature.data(), columns + 21, 3);
  std::memcpy(record.totalCover.data(), columns + 24, 2);
  std::memcpy(record.opaqueCover.data(), columns + 26, 2);
  return true;
}

// The field rules, one field after the other, straight into the record in
// hand.
void cutByFieldRules(InputLine& line, SurfaceRecord& record) {
  record.station = readIntegerField(line, 5);
  record.year = readIntegerField(line, 2);
  record.month = readIntegerField(line, 2);
  record.day = readIntegerField(line, 2);
  record.hour = readIntegerField(line, 2);
  record.ceiling = readTextField<3>(line);
  record.windDirection = readTextField<2>(line);
  record.windSpeed = readTextField<3>(line);
  record.temperature = readTextField<3>(line);
  record.totalCover = readTextField<2>(line);
  record.opaqueCover = readTextField<2>(line);
}

}  // namespace

SurfaceRecord cutSurfaceRecord(InputLine& line) {
  SurfaceRecord record;
  if (line.column == 0 && cutWholeDigitLine(line.characters, record)) {
    line.column = recordWidth;
  } else {
    cutByFieldRules(line, record);
  }
  return record;
}

bool readSurfaceRecord(SurfaceRecord& record) {
  ReadLine read;
  if (!RecordReader::readLine(inputUnit, read)) return false;
  if (!cutWholeDigitLine(read.characters, record)) {
    const Unit* unit = findUnit(inputUnit);
    InputLine line{read.characters, 0, FieldSource{unit->name.view(), unit->linesRead, 1}};
    cutByFieldRules(line, record);
  }
  RecordReader::finishLine(inputUnit);
  return true;
}

}  // namespace talven
