// Writing the error report and ending the run after a failure.
//
// The report is CR LF, "run-time error F" and the number, the operation's
// tag with the name in brackets, CR LF, "- " and the message, CR LF.
#include "transport/error_stop.h"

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

}  // namespace

void setStopInterceptor(StopInterceptor interceptor) { stopInterceptor = interceptor; }

ErrorReport formatErrorReport(ErrorNumber number, Operation operation, std::string_view name,
                              std::string_view detail) {
  ErrorReport report;
  report.append("\r\nrun-time error F");
  appendNumber(report, static_cast<int>(number), 4);
  report.append(operationTag(operation));
  report.append(name);
  report.append(")\r\n- ");
  report.append(errorMessage(number));
  report.append(detail);
  report.append("\r\n");
  return report;
}

void errorStop(ErrorNumber number, Operation operation, std::string_view name,
               std::string_view detail) {
  const ErrorReport report = formatErrorReport(number, operation, name, detail);
  if (stopInterceptor != nullptr) {
    stopInterceptor(StopReport{number, operation, name, report.view()});
    std::abort();
  }
  // The screen is flushed first so the report follows what was shown; a
  // screen that fails now must not hide the report of the first failure.
  flushScreenQuietly();
  platform::writeAll(platform::standardError(), report.characters.data(),
                     static_cast<long>(report.length));
  endRun(1);
}

}  // namespace talven
