// Fuzzes talven-fill's passes over one file's bytes: the file is a memory
// file read through the platform layer as a named file is, OUTPUT and the
// log go to memory files, and what is written is held to what must hold of
// any input:
//
//   - OUTPUT is lines of 28 columns, each ending in CR LF;
//   - one station throughout, one record an hour, each an hour after the
//     one before: in sequence, with no hour left out;
//   - every value field blank or valid by talven-check's meaning;
//   - every row of the log ends in CR LF and has the log's eight fields.
//
// The options come from the input's size: the threshold 0 or 90, the fill
// isolated or none, and in one run of eight --years of one year (given by
// columns 6-7 of the first line): every hour of a year is some 9,000 lines
// to write and check, which would slow every run.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "companion/input_passes.h"
#include "companion/output_file.h"
#include "core/surface_record.h"
#include "fill/field_repair.h"
#include "fill/fill_passes.h"
#include "fill/hour_table.h"
#include "fuzz_checks.h"

namespace {

using namespace talven;
using namespace talven::fill;
using talven::companion::OutputFile;
using talven::companion::PassInput;

std::string bytesOf(int fd) {
  std::string bytes;
  char block[65536];
  for (off_t at = 0;;) {
    const ssize_t count = ::pread(fd, block, sizeof block, at);
    FUZZ_CHECK(count >= 0, "cannot read a memory file");
    if (count == 0) return bytes;
    bytes.append(block, static_cast<std::size_t>(count));
    at += count;
  }
}

int twoDigits(const char* columns) { return (columns[0] - '0') * 10 + (columns[1] - '0'); }

void holdOutput(const std::string& output) {
  FUZZ_CHECK(output.size() % 30 == 0, "OUTPUT is not lines of 28 columns");
  int previous = -1;
  std::string station;
  for (std::size_t at = 0; at < output.size(); at += 30) {
    const std::string_view line(output.data() + at, 30);
    FUZZ_CHECK(line.substr(28) == "\r\n",
               "a line of OUTPUT without CR LF: " + fuzzing::shown(line));
    if (station.empty()) station = std::string(line.substr(0, 5));
    FUZZ_CHECK(line.substr(0, 5) == station, "two stations in OUTPUT");
    SurfaceRecord record;
    FUZZ_CHECK(!cutSurfaceRecord(line.substr(0, 28), record), "a date of OUTPUT does not read");
    const int day = dayNumber(record.year, record.month, record.day);
    FUZZ_CHECK(day >= 0 && record.hour >= 0 && record.hour <= 23,
               "an impossible date in OUTPUT: " + fuzzing::shown(line));
    FUZZ_CHECK(twoDigits(line.data() + 11) == record.hour, "an hour not written 00-23");
    const int hour = day * 24 + record.hour;
    FUZZ_CHECK(previous < 0 || hour == previous + 1,
               "OUTPUT out of sequence at " + fuzzing::shown(line));
    previous = hour;
    for (const ObservationField field : valueFields) {
      const char* text = line.data() + observationPlace(field).offset();
      const std::string_view value(text, observationPlace(field).size());
      FUZZ_CHECK(
          value.find_first_not_of(' ') == std::string_view::npos || isValidValue(field, text),
          "a value of OUTPUT that is not valid: " + fuzzing::shown(line));
    }
  }
}

void holdLog(const std::string& log) {
  FUZZ_CHECK(log.starts_with("line,station,date,hour,field,was,now,rule\r\n"), "no log header");
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos, "a log row without CR LF");
    const std::string_view row(log.data() + at, end - at);
    int fields = 1;
    bool quoted = false;
    for (const char c : row) {
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) ++fields;
    }
    FUZZ_CHECK(fields == 8 && !quoted, "a log row of other fields: " + fuzzing::shown(row));
    at = end + 2;
  }
}

int memoryFile(const char* name) {
  const int fd = ::memfd_create(name, MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  return fd;
}

struct Session {
  RepairTablesHandle tables = allocateRepairTables();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Session session;
  const int inputFd = memoryFile("fill-input");
  FUZZ_CHECK(::pwrite(inputFd, data, size, 0) == static_cast<ssize_t>(size),
             "cannot fill a memory file");
  PassInput input;
  input.name = "fuzz.dat";
  input.source = inputFd;
  std::string reason;
  FUZZ_CHECK(!talven::companion::preparePassInput(input).failed() &&
                 !talven::companion::findDataEnd(input).failed(),
             "cannot prepare the memory file");

  FillOptions options;
  options.input = "fuzz.dat";
  options.output = "out.dat";
  options.thresholdText = (size & 1) != 0 ? "0" : "90";
  parseThreshold(options.thresholdText, options.threshold);
  options.threshold.text = options.thresholdText;
  options.mode = (size & 2) != 0    ? FillMode::none
                 : (size & 32) != 0 ? FillMode::shortGaps
                                    : FillMode::isolated;
  if ((size & 28) == 28 && size >= 7) {
    const int twoDigits = (data[5] % 10) * 10 + data[6] % 10;
    const int year = twoDigits >= 50 ? 1900 + twoDigits : 2000 + twoDigits;
    options.firstYear = year;
    options.lastYear = year;
  }

  // Finishing an output closes it: a second descriptor reads it back.
  OutputFile output;
  output.whole.handle = memoryFile("fill-output");
  const int outputCopy = ::dup(static_cast<int>(output.whole.handle));
  OutputFile log;
  log.whole.handle = memoryFile("fill-log");
  const int logCopy = ::dup(static_cast<int>(log.whole.handle));
  FUZZ_CHECK(outputCopy >= 0 && logCopy >= 0, "dup failed");
  HourTable table;
  FUZZ_CHECK(allocateHourTable(table), "no memory for the hour table");
  FillWork work;
  work.options = &options;
  work.input = &input;
  work.tables = session.tables.get();
  work.table = &table;
  work.output = &output;
  work.log = &log;
  FUZZ_CHECK(fillFile(work, reason), reason);
  FUZZ_CHECK(finishOutputFile(output) && finishOutputFile(log), "cannot finish an output");
  platform::closeHandle(output.whole.handle);
  platform::closeHandle(log.whole.handle);

  holdOutput(bytesOf(outputCopy));
  holdLog(bytesOf(logCopy));
  ::close(outputCopy);
  ::close(logCopy);
  ::close(inputFd);
  return 0;
}
