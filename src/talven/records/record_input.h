// Reading the input file one record at a time, and stopping the run on a
// field that cannot be read.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/field_fault.h"
#include "core/surface_record.h"
#include "transport/record_reader.h"

namespace talven {

struct RecordInHand {
  const char* columns = nullptr;  // the record's 28 columns: the line's own, or `laidOut`
  RecordColumns laidOut{};        // the columns of a record the field rules cut
};

// readRecord below for every line but a whole line with digits in its date
// columns, which that takes on the short path: `wholeLine` is a whole line
// taken without those digits, or null when no line has been taken yet.
bool readRecordByRules(RecordInHand& record, const char* wholeLine);

// Reads the next line of unit 7 (connecting it at the first call) as the
// next record; false at the end of the input file. A whole line with
// digits in its date columns, nearly every line, is its own record
// columns; any other line is cut by the field rules and laid out again. A
// bad integer field stops the run with READ, the input file's name, the
// line and the field's columns.
inline bool readRecord(RecordInHand& record) {
  const char* line = RecordReader::takeWholeInputLine(surfaceRecordWidth);
  if (line != nullptr && digitDateColumns(line)) {
    record.columns = line;
    return true;
  }
  return readRecordByRules(record, line);
}

// Stops the run on a field that a READ of `sourceName` could not read:
// READ, the name, the line (0 for none) and the field's columns.
[[noreturn]] void stopOnField(const FieldFault& fault, std::string_view sourceName,
                              std::int64_t lineNumber);

// Stops the run on a field of the record in hand read again as a number:
// READ, "internal", the record's line and the field's columns.
[[noreturn]] void stopOnRereadField(const FieldFault& fault);

}  // namespace talven
