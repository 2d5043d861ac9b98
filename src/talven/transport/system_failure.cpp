// The error numbers of the system's reasons, and the stop on a failure.
#include "transport/system_failure.h"

#include "core/text_builder.h"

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
using ReasonDetail = BoundedText<128>;

ReasonDetail systemReasonDetail(ErrorNumber number, platform::Failure failure) {
  ReasonDetail detail;
  if (number != ErrorNumber::openFailed && number != ErrorNumber::writeFailed &&
      number != ErrorNumber::readFailed) {
    return detail;
  }
  detail.append(": ");
  detail.append(platform::failureReason(failure));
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
  errorStop(number, operation, name, detail.view());
}

}  // namespace talven
