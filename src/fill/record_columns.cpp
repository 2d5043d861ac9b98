// The columns of a line, laid out again only where a comma moved them.
#include "fill/record_columns.h"

#include <algorithm>
#include <cstring>

namespace talven::fill {

bool commaInDateColumns(std::string_view characters) {
  const std::string_view columns =
      characters.substr(0, std::min<std::size_t>(characters.size(), dateColumns));
  return columns.find(',') != std::string_view::npos;
}

void recordColumnsOf(std::string_view characters, RecordColumns& columns) {
  if (isDigitLine(characters)) {
    std::memcpy(columns.data(), characters.data(), columns.size());
    return;
  }
  if (commaInDateColumns(characters)) {
    SurfaceRecord record;
    cutSurfaceRecord(characters, record);
    layOutRecord(record, columns.data());
    return;
  }
  columns.fill(' ');
  std::memcpy(columns.data(), characters.data(),
              std::min<std::size_t>(characters.size(), columns.size()));
}

}  // namespace talven::fill
