// The records of the input file, through the READ of unit 7.
#include "records/record_input.h"

#include "transport/error_stop.h"

namespace talven {
namespace {

// Leaves record.columns pointing either into the given characters or at the record's own laidOut.
// In the first case the columns last only as long as those characters do; in the second, a copy of
// the RecordInHand would still point into the original.
void takeRecord(std::string_view characters, RecordInHand& record) {
  if (isDigitLine(characters)) {
    record.columns = characters.data();
    return;
  }
  SurfaceRecord fields;
  if (const auto fault = cutSurfaceRecord(characters, fields)) {
    stopOnField(*fault, RecordReader::unitName(inputUnit), RecordReader::lineNumber(inputUnit));
  }
  layOutRecord(fields, record.laidOut.data());
  record.columns = record.laidOut.data();
}

}  // namespace

// A non-null wholeLine has been taken from the unit already, so reading again here would skip a
// record.
bool readRecordByRules(RecordInHand& record, const char* wholeLine) {
  if (wholeLine != nullptr) {
    takeRecord(std::string_view(wholeLine, surfaceRecordWidth), record);
    return true;
  }
  ReadLine read;
  if (!RecordReader::readLine(inputUnit, read)) return false;
  takeRecord(read.characters, record);
  RecordReader::finishLine(inputUnit);
  return true;
}

void stopOnField(const FieldFault& fault, std::string_view sourceName, std::int64_t lineNumber) {
  errorStop(fault.number, Operation::read, sourceName, describeFault(fault, lineNumber).view());
}

// Must be called before the next record is read, because the line number comes from the reader's
// current position.
void stopOnRereadField(const FieldFault& fault) {
  stopOnField(fault, "internal", RecordReader::lineNumber(inputUnit));
}

}  // namespace talven
