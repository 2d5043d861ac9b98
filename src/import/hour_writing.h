// The hours of the period written, in time order: OUTPUT's record of every
// hour that holds a report, the log's rows of what its values became, the
// trace's row of where it came from; and the counts the summary gives of
// them, with the quarter table of OUTPUT as talven-check computes it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/completeness.h"
#include "import/import_passes.h"

namespace talven::import {

// Which local years the period holds.
struct Period {
  std::array<bool, calendarYears> years{};
  bool chosen = false;  // by --years, not by the reports' own dates
};

// Where the bytes of each file go; no trace when it is empty.
struct HourSinks {
  std::function<void(std::string_view)> output;
  std::function<void(std::string_view)> log;
  std::function<void(std::string_view)> trace;
};

inline constexpr std::string_view traceHeader =
    "date,hour,input,line,report_type,minutes_from_hour\r\n";

struct WrittenHours {
  std::int64_t hours = 0;  // records written
  std::int64_t first = 0;  // the first and last hour written
  std::int64_t last = 0;
  std::int64_t outsidePeriod = 0;  // reports set aside: of an hour outside the period
  std::int64_t anotherReport = 0;  // and of an hour another report stands for
  // [rule][field - ceiling]: the log's rows of values.
  std::array<std::array<std::int64_t, valueFieldCount>, valueRuleCount> byRule{};
  std::vector<PeriodCounts> quarters;  // of OUTPUT
};

void writeHours(const ImportReading& reading, const Period& period, std::int32_t station,
                const HourSinks& sinks, WrittenHours& written);

}  // namespace talven::import
