// Reading the input file one observation at a time.
#include "records/surface_record.h"

#include "records/integer_field.h"
#include "transport/record_reader.h"
#include "transport/units.h"

namespace talven {
SurfaceRecord cutSurfaceRecord(InputLine& line) {
  SurfaceRecord record;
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
  return record;
}

bool readSurfaceRecord(SurfaceRecord& record) {
  ReadLine read;
  if (!RecordReader::readLine(inputUnit, read)) return false;
  const Unit* unit = findUnit(inputUnit);
  InputLine line{read.characters, 0, FieldSource{unit->name.view(), unit->linesRead, 1}};
  record = cutSurfaceRecord(line);
  RecordReader::finishLine(inputUnit);
  return true;
}

}  // namespace talven
