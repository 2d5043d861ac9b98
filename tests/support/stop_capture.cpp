// The error-stop interceptor for tests.
#include "support/stop_capture.h"

namespace talven::testing {
namespace {

// While a StopCapture lives, each stop report is copied into a StopCaught and thrown; the
// destructor sets the interceptor back to null.
[[noreturn]] void throwStop(const talven::StopReport& report) {
    throw StopCaught{report.number, report.operation, std::string(report.name),
                     std::string(report.report)};
}

}  // namespace

StopCapture::StopCapture() { talven::setStopInterceptor(throwStop); }
StopCapture::~StopCapture() { talven::setStopInterceptor(nullptr); }

}  // namespace talven::testing
