// What every fuzz target shares: the error stop turned into an exception
// (the run must not exit under the fuzzer), a check that aborts with a
// readable message, which libFuzzer records as a finding, and the shape
// every error report must have.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/stop_capture.h"
#include "transport/error_stop.h"

namespace talven::fuzzing {

using testing::StopCaught;

inline void interceptStops() { setStopInterceptor(testing::throwStop); }

[[noreturn]] inline void failCheck(const char* condition, const char* file, int line,
                                   const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
  std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                         \
  do {                                                                                        \
    if (!(condition)) ::talven::fuzzing::failCheck(#condition, __FILE__, __LINE__, (detail)); \
  } while (false)

// Non-printing bytes as \xNN, so a finding's message can be read.
inline std::string shown(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 32 && code < 127) {
      text += byte;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      text += escaped;
    }
  }
  return text;
}

// CR LF, "run-time error F", four digits, the tag, the name, ")" CR LF "- ",
// a message of printing characters only (bad bytes escaped), CR LF.
inline void checkReportShape(const StopCaught& stop, std::string_view tag) {
  const std::string head = "\r\nrun-time error F" + std::to_string(static_cast<int>(stop.number)) +
                           std::string(tag) + stop.name + ")\r\n- ";
  const std::string& report = stop.report;
  FUZZ_CHECK(report.starts_with(head), shown(report));
  FUZZ_CHECK(report.ends_with("\r\n") && report.size() > head.size() + 2, shown(report));
  const std::string_view message(report.data() + head.size(), report.size() - head.size() - 2);
  for (const char byte : message) {
    const auto code = static_cast<unsigned char>(byte);
    FUZZ_CHECK(code >= 32 && code < 127, shown(report));
  }
}

}  // namespace talven::fuzzing
