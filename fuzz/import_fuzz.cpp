// Fuzzes talven-import over the lines of one archive file: the bytes are a
// memory file read through the platform layer as a named file is (plain,
// or gzip when they start so), every line read as a report, and what the
// reading and the writing of the hours give is held to what must hold of
// any input:
//
//   - a line that reads gives views within itself, each as wide as the
//     layout's field, and at most the notes there is room for;
//   - OUTPUT is lines of 28 columns, each ending in CR LF, of one station,
//     each hour later than the one before, hours 00-23;
//   - every value field blank or valid by talven-check's meaning;
//   - every row of the log and of the trace ends in CR LF, one row of the
//     trace an hour written.
//
// The time zone comes from the input's size, from -12 to +14 hours.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/field_judgement.h"
#include "core/surface_record.h"
#include "fuzz_checks.h"
#include "import/archive_input.h"
#include "import/archive_line.h"
#include "import/hour_writing.h"
#include "import/import_passes.h"
#include "import/report_values.h"

namespace {

using namespace talven;
using namespace talven::import;

bool within(std::string_view part, std::string_view line) {
  return part.empty() ||
         (part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size());
}

void holdLine(std::string_view line) {
  ArchiveReport report;
  if (readArchiveLine(line, report) != LineFault::none) return;
  for (const std::string_view part :
       {report.usaf, report.wban, report.reportType, report.windDirection, report.windSpeed,
        report.ceiling, report.temperature, report.skyCondition}) {
    FUZZ_CHECK(within(part, line), "a field outside its line");
  }
  ReportValues values;
  convertReport(report, values);
  FUZZ_CHECK(values.noteCount >= 0 && values.noteCount <= mostNotes, "too many notes");
  for (int index = 0; index < valueFieldCount; ++index) {
    const ObservationField field = valueField(static_cast<std::size_t>(index));
    const std::string_view text = valueText(values.columns, field);
    FUZZ_CHECK(
        text.find_first_not_of(' ') == std::string_view::npos || isValidValue(field, text.data()),
        "a value that is not valid: " + fuzzing::shown(text) + " of " + fuzzing::shown(line));
  }
}

void holdOutput(const std::string& output, std::int64_t hours) {
  FUZZ_CHECK(output.size() % 30 == 0, "OUTPUT is not lines of 28 columns");
  FUZZ_CHECK(static_cast<std::int64_t>(output.size() / 30) == hours, "hours miscounted");
  int previous = -1;
  for (std::size_t at = 0; at < output.size(); at += 30) {
    const std::string_view line(output.data() + at, 30);
    FUZZ_CHECK(line.substr(28) == "\r\n", "a line of OUTPUT without CR LF");
    FUZZ_CHECK(line.substr(0, 5) == std::string_view(output.data(), 5), "two stations");
    SurfaceRecord record;
    FUZZ_CHECK(!cutSurfaceRecord(line.substr(0, 28), record), "a date of OUTPUT does not read");
    const int day = dayNumber(record.year, record.month, record.day);
    FUZZ_CHECK(day >= 0 && record.hour >= 0 && record.hour <= 23,
               "an impossible date in OUTPUT: " + fuzzing::shown(line));
    const int hour = day * 24 + record.hour;
    FUZZ_CHECK(hour > previous, "OUTPUT out of order at " + fuzzing::shown(line));
    previous = hour;
    for (int index = 0; index < valueFieldCount; ++index) {
      const ObservationField field = valueField(static_cast<std::size_t>(index));
      const std::string_view text =
          line.substr(observationPlace(field).offset(), observationPlace(field).size());
      FUZZ_CHECK(
          text.find_first_not_of(' ') == std::string_view::npos || isValidValue(field, text.data()),
          "a value of OUTPUT that is not valid: " + fuzzing::shown(line));
    }
  }
}

void holdRows(const std::string& rows, std::int64_t expected) {
  std::int64_t count = 0;
  for (std::size_t at = 0; at < rows.size();) {
    const std::size_t end = rows.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos, "a row without CR LF");
    FUZZ_CHECK(rows.find('\n', at) == end + 1, "a line end inside a row");
    at = end + 2;
    ++count;
  }
  FUZZ_CHECK(expected < 0 || count == expected, "a trace row missing or extra");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    holdLine(bytes.substr(at, end - at));
    at = end + 1;
  }

  const int fd = ::memfd_create("archive", 0);
  FUZZ_CHECK(fd >= 0, "no memory file");
  FUZZ_CHECK(::write(fd, data, size) == static_cast<ssize_t>(size), "cannot write a memory file");
  ImportOptions options;
  options.zoneMinutes = static_cast<std::int32_t>(size % 27) * 60 - 12 * 60;
  std::vector<ArchiveInput> inputs(1);
  std::string reason;
  FUZZ_CHECK(openedArchiveInput(inputs[0], "/proc/self/fd/" + std::to_string(fd)) &&
                 preparedToRead(inputs[0]),
             "cannot open a memory file");
  ImportReading reading;
  reading.options = &options;
  reading.inputs = &inputs;
  std::string log;
  reading.unreadable = [&log](const LogRow& row) { appendLogRow(row, log); };
  std::string failed;
  if (readInputs(reading, failed, reason)) {
    Period period;
    period.years = reading.pairs[reading.placedPair].years;
    std::string output, trace;
    HourSinks sinks;
    sinks.output = [&output](std::string_view written) { output.append(written); };
    sinks.log = [&log](std::string_view written) { log.append(written); };
    sinks.trace = [&trace](std::string_view written) { trace.append(written); };
    WrittenHours written;
    writeHours(reading, period, 12345, sinks, written);
    holdOutput(output, written.hours);
    holdRows(trace, written.hours + 1);
  }
  holdRows(log, -1);
  inputs.clear();
  ::close(fd);
  return 0;
}
