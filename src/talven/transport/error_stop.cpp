// Writing the error report and ending the run after a failure.
//
// The report is CR LF, "run-time error F" and the number, the operation's
// tag with the name in brackets, CR LF, "- " and the message, CR LF.
#include "transport/error_stop.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"
#include "transport/console.h"
#include "transport/end_run.h"

namespace talven {
namespace {

StopInterceptor stopInterceptor = nullptr;

std::string_view operationTag(Operation operation) {
  switch (operation) {
    case Operation::read: return ": READ(";
    case Operation::write: return ": WRITE(";
    case Operation::open: return ": OPEN(";
    case Operation::close: return ": CLOSE(";
  }
  return ": READ(";
}

struct ReportBuilder {
  char* out;
  int length = 0;
  void append(std::string_view text) {
    const int room = reportCapacity - length;
    const int count = std::min(room, static_cast<int>(text.size()));
    std::copy_n(text.data(), count, out + length);
    length += count;
  }
};

}  // namespace

void setStopInterceptor(StopInterceptor interceptor) { stopInterceptor = interceptor; }

int formatErrorReport(ErrorNumber number, Operation operation, std::string_view name,
                      std::string_view detail, char* out) {
  const int value = static_cast<int>(number);
  const char digits[4] = {
      static_cast<char>('0' + value / 1000 % 10), static_cast<char>('0' + value / 100 % 10),
      static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  ReportBuilder report{out};
  report.append("\r\nrun-time error F");
  report.append(std::string_view(digits, 4));
  report.append(operationTag(operation));
  report.append(name);
  report.append(")\r\n- ");
  report.append(errorMessage(number));
  report.append(detail);
  report.append("\r\n");
  return report.length;
}

void errorStop(ErrorNumber number, Operation operation, std::string_view name,
               std::string_view detail) {
  char report[reportCapacity];
  const int length = formatErrorReport(number, operation, name, detail, report);
  if (stopInterceptor != nullptr) {
    stopInterceptor(StopReport{number, operation, name, std::string_view(report, length)});
    std::abort();
  }
  // The screen is flushed first so the report follows what was shown; a
  // screen that fails now must not hide the report of the first failure.
  flushScreenQuietly();
  platform::writeAll(platform::standardError(), report, length);
  endRun(1);
}

}  // namespace talven
