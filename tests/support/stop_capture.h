// Turning the error stop into an exception, so a test can run a piece of
// the program and look at the report it would have given.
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

// Installs the interceptor for the life of the object.
class StopCapture {
public:
    StopCapture();
    ~StopCapture();
    StopCapture(const StopCapture&) = delete;
    StopCapture& operator=(const StopCapture&) = delete;
};

}  // namespace talven::testing
