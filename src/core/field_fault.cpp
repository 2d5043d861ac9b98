// Where a field that cannot be read stands, in the words of the error report.
#include "core/field_fault.h"

#include <algorithm>
#include <cstdio>

namespace talven {

FieldFault faultAt(ErrorNumber number, std::string_view characters, int start, int width,
                   int firstColumn) {
  std::string_view field =
      characters.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width));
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
  auto append = [&detail](const char* format, auto... values) {
    const int room = static_cast<int>(detail.characters.size()) - detail.length;
    if (room <= 1) return;
    const int written = std::snprintf(detail.characters.data() + detail.length,
                                      static_cast<std::size_t>(room), format, values...);
    detail.length += std::min(room - 1, written);
  };
  if (lineNumber > 0) append(", LINE %lld", static_cast<long long>(lineNumber));
  const int first = fault.firstColumn;
  const int last = fault.firstColumn + fault.length - 1;
  if (first == last) {
    append(", COLUMN %d: '", first);
  } else {
    append(", COLUMNS %d-%d: '", first, last);
  }
  for (const char byte : fault.characters()) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 32 || code >= 127 || byte == '\\' || byte == '\'') {
      append("\\x%02X", static_cast<unsigned>(code));
    } else {
      append("%c", byte);
    }
  }
  append("%s", "'");
  return detail;
}

}  // namespace talven
