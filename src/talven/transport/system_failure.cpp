// The error numbers of the system's reasons, and the stop on a failure.
#include "transport/system_failure.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "transport/end_run.h"

namespace talven {
namespace {

using platform::FailureKind;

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
    case FailureKind::accessDenied: return ErrorNumber::writeAccessDenied;
    default: return ErrorNumber::writeFailed;
  }
}

// ": " and the system's own words for the numbers that carry no reason of
// their own (the catch-all numbers); empty for the others.
struct ReasonDetail {
  std::array<char, 128> characters;  // the text
  std::size_t length = 0;            // characters in use
};

ReasonDetail systemReasonDetail(ErrorNumber number, platform::Failure failure) {
  ReasonDetail detail;
  if (number != ErrorNumber::openFailed && number != ErrorNumber::writeFailed &&
      number != ErrorNumber::readFailed) {
    return detail;
  }
  const std::string_view reason = platform::failureReason(failure);
  const size_t length = std::min(reason.size(), detail.characters.size() - 2);
  detail.characters[0] = ':';
  detail.characters[1] = ' ';
  std::memcpy(detail.characters.data() + 2, reason.data(), length);
  detail.length = length + 2;
  return detail;
}

}  // namespace

ErrorNumber errorForFailure(Operation operation, platform::Failure failure) {
  switch (operation) {
    case Operation::read: return ErrorNumber::readFailed;
    case Operation::open: return errorForOpen(failure);
    default: return errorForWrite(failure);
  }
}

void stopOnSystemFailure(Operation operation, std::string_view name, platform::Failure failure) {
  // A call an interrupt broke off failed at the user's wish: no report.
  if (failure.kind == FailureKind::interrupted) stopForInterrupt();
  const ErrorNumber number = errorForFailure(operation, failure);
  const ReasonDetail detail = systemReasonDetail(number, failure);
  errorStop(number, operation, name, std::string_view(detail.characters.data(), detail.length));
}

}  // namespace talven
