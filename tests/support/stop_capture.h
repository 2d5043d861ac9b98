// Turning the error stop into an exception, so a test (or a fuzz target)
// can run a piece of the program and look at the report it would have
// given.
#pragma once

#include <string>

#include "transport/error_stop.h"

namespace talven::testing {

struct StopCaught {
    talven::ErrorNumber number;   // the error number
    talven::Operation operation;  // the operation's tag
    std::string name;             // the unit's name in the report
    std::string report;           // the whole report, CR LF included
};

// The interceptor: every stop becomes a StopCaught.
[[noreturn]] inline void throwStop(const talven::StopReport& report) {
    throw StopCaught{report.number, report.operation, std::string(report.name),
                     std::string(report.report)};
}

// Installs the interceptor for the life of the object.
class StopCapture {
public:
    StopCapture() { talven::setStopInterceptor(throwStop); }
    ~StopCapture() { talven::setStopInterceptor(nullptr); }
    StopCapture(const StopCapture&) = delete;
    StopCapture& operator=(const StopCapture&) = delete;
};

}  // namespace talven::testing
