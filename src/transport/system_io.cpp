// The error numbers of the system's reasons.
#include "transport/system_io.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace talven {

using platform::FailureKind;

// Any kind without a case of its own ends as openFailed, one of the numbers for which
// systemReasonDetail adds the system's words, so an unsorted reason still reaches the user.
ErrorNumber errorForOpen(platform::Failure failure) {
  switch (failure.kind) {
    case FailureKind::notFound: return ErrorNumber::fileNotFound;
    case FailureKind::accessDenied: return ErrorNumber::accessDenied;
    case FailureKind::tooManyOpenFiles: return ErrorNumber::tooManyOpenFiles;
    case FailureKind::invalidName: return ErrorNumber::invalidName;
    case FailureKind::noMemory: return ErrorNumber::outOfMemory;
    default: return ErrorNumber::openFailed;
  }
}

ErrorNumber errorForWrite(platform::Failure failure) {
  switch (failure.kind) {
    case FailureKind::diskFull: return ErrorNumber::diskFull;
    // A write refused for lack of rights has its own number, not the accessDenied that
    // errorForOpen gives.
    case FailureKind::accessDenied: return ErrorNumber::writeAccessDenied;
    default: return ErrorNumber::writeFailed;
  }
}

std::string_view systemReasonDetail(ErrorNumber number, platform::Failure failure) {
  if (number != ErrorNumber::openFailed && number != ErrorNumber::writeFailed &&
      number != ErrorNumber::readFailed) {
    return {};
  }
  static std::array<char, 128> detail;
  const std::string_view reason = platform::failureReason(failure);
  // Two bytes stay reserved for ": ", so at most 126 bytes of the reason are kept and a longer one
  // is cut. The result has no closing NUL; only the view's length marks its end.
  const size_t length = std::min(reason.size(), detail.size() - 2);
  detail[0] = ':';
  detail[1] = ' ';
  std::memcpy(detail.data() + 2, reason.data(), length);
  return std::string_view(detail.data(), length + 2);
}

}  // namespace talven
