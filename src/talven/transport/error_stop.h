// The error stop: the one way a failed operation ends the run.
//
// Every failure anywhere in the program comes here; no caller checks a
// status. The report goes to standard error, then the run is closed down as
// at a normal end (the output file keeps what was written) with status 1.
// Tests install an interceptor that turns the stop into an exception.
#pragma once

#include <string_view>

#include "core/error_catalog.h"
#include "core/text_builder.h"

namespace talven {

enum class Operation { read, write, open, close };

struct StopReport {
  ErrorNumber number;       // the error number
  Operation operation;      // what was being done
  std::string_view name;    // the unit's name, or the name being connected
  std::string_view report;  // the whole report as written to standard error
};

// An interceptor must not return (it throws, in tests).
using StopInterceptor = void (*)(const StopReport&);
void setStopInterceptor(StopInterceptor interceptor);

// `detail` is appended to the catalogue message as it stands, so it carries
// its own separator: ", LINE 3, COLUMNS 19-21: '1A2'" or ": Broken pipe".
[[noreturn]] void errorStop(ErrorNumber number, Operation operation, std::string_view name,
                            std::string_view detail = {});

// The report's bytes, with room for the longest file name (4,095 bytes)
// and all the rest of a report.
inline constexpr int reportCapacity = 4608;
using ErrorReport = BoundedText<reportCapacity>;
ErrorReport formatErrorReport(ErrorNumber number, Operation operation, std::string_view name,
                              std::string_view detail);

}  // namespace talven
