// Reading the input file one observation at a time.
#include "records/surface_record.h"

#include <cstring>

#include "records/integer_field.h"
#include "transport/record_reader.h"
#include "transport/units.h"

namespace talven {
namespace {

// Digits from `from` on, as a number; the caller knows they are all digits.
std::int32_t digitsValue(const char* from, int width) {
  std::int32_t value = 0;
  for (int index = 0; index < width; ++index) value = value * 10 + (from[index] - '0');
  return value;
}

}  // namespace

// Nearly every line is a whole one with nothing but digits in columns 1-13.
// Such a line is cut at its fixed columns in one pass, which gives exactly
// the record the field rules give; any other line is left to them. It
// takes the line's characters alone, so the usual line needs no InputLine.
bool cutWholeDigitLine(std::string_view characters, SurfaceRecord& record) {
  if (characters.size() < static_cast<size_t>(surfaceRecordWidth)) return false;
  const char* columns = characters.data();
  if (!digitDateColumns(columns)) return false;
  record.station = digitsValue(columns, 5);
  record.year = digitsValue(columns + 5, 2);
  record.month = digitsValue(columns + 7, 2);
  record.day = digitsValue(columns + 9, 2);
  record.hour = digitsValue(columns + 11, 2);
  cutTextFields(columns, record);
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

SurfaceRecord cutSurfaceRecord(InputLine& line) {
  SurfaceRecord record;
  if (line.column == 0 && cutWholeDigitLine(line.characters, record)) {
    line.column = surfaceRecordWidth;
  } else {
    cutByFieldRules(line, record);
  }
  return record;
}

void cutInputLine(std::string_view characters, SurfaceRecord& record) {
  if (cutWholeDigitLine(characters, record)) return;
  const Unit* unit = findUnit(inputUnit);
  InputLine line{characters, 0, FieldSource{unit->name.view(), unit->linesRead, 1}};
  cutByFieldRules(line, record);
}

bool readSurfaceRecord(SurfaceRecord& record) {
  ReadLine read;
  if (!RecordReader::readLine(inputUnit, read)) return false;
  cutInputLine(read.characters, record);
  RecordReader::finishLine(inputUnit);
  return true;
}

}  // namespace talven
