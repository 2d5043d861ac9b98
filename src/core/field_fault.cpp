// Where a field that cannot be read stands, in the words of the error report.
#include "core/field_fault.h"

#include <algorithm>

namespace talven {

// Copies the unreadable field out of its line into a fault that owns its characters, so that
// describeFault can word the report after the line is gone. The start must lie within the
// characters, or substr throws; a width that runs past their end is cut there.
FieldFault faultAt(ErrorNumber number, std::string_view characters, int start, int width,
                   int firstColumn) {
  std::string_view field =
      characters.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width));
  // Without a comma, find returns npos and the whole field stays.
  field = field.substr(0, field.find(','));
  FieldFault fault;
  fault.number = number;
  fault.firstColumn = firstColumn;
  fault.length = static_cast<int>(std::min<std::size_t>(field.size(), faultTextCapacity));
  std::copy_n(field.data(), fault.length, fault.text.data());
  return fault;
}

FaultDetail describeFault(const FieldFault& fault, std::int64_t lineNumber) {
  FaultDetail detail;
  if (lineNumber > 0) {
    detail.append(", LINE ");
    appendNumber(detail, lineNumber);
  }
  const int first = fault.firstColumn;
  // Both ends count: first column 19 with length 3 ends at 21.
  const int last = fault.firstColumn + fault.length - 1;
  detail.append(first == last ? ", COLUMN " : ", COLUMNS ");
  appendNumber(detail, first);
  if (first != last) {
    detail.append("-");
    appendNumber(detail, last);
  }
  detail.append(": ");
  appendQuoted(detail, fault.characters());
  return detail;
}

}  // namespace talven
