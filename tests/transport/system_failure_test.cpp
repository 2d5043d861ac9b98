// The one mapping of the system's failures onto the program's error
// numbers, for opens and for writes, and the system's words that follow
// the catch-all numbers only.
#include "transport/system_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talven {
namespace {

using platform::Failure;
using platform::FailureKind;

struct KindCase {
  FailureKind kind;     // how the platform sorted the failure
  ErrorNumber onOpen;   // the number an open reports
  ErrorNumber onWrite;  // the number a write or a close reports
};

TEST(SystemFailures, EveryKindHasItsNumberForOpensAndWrites) {
  const std::vector<KindCase> cases{
      {FailureKind::notFound, ErrorNumber::fileNotFound, ErrorNumber::writeFailed},
      {FailureKind::accessDenied, ErrorNumber::accessDenied, ErrorNumber::writeAccessDenied},
      {FailureKind::tooManyOpenFiles, ErrorNumber::tooManyOpenFiles, ErrorNumber::writeFailed},
      {FailureKind::invalidName, ErrorNumber::invalidName, ErrorNumber::writeFailed},
      {FailureKind::diskFull, ErrorNumber::openFailed, ErrorNumber::diskFull},
      {FailureKind::noMemory, ErrorNumber::outOfMemory, ErrorNumber::writeFailed},
      {FailureKind::other, ErrorNumber::openFailed, ErrorNumber::writeFailed},
  };
  for (const KindCase& given : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(given.kind)));
    const Failure failure{given.kind, 1};
    EXPECT_EQ(errorForOpen(failure), given.onOpen);
    EXPECT_EQ(errorForWrite(failure), given.onWrite);
  }
}

TEST(SystemFailures, OnlyTheCatchAllNumbersCarryTheSystemsWords) {
  const Failure failure = platform::nameTooLong();
  const std::string words(platform::failureReason(failure));
  ASSERT_FALSE(words.empty());
  for (const ErrorNumber number :
       {ErrorNumber::openFailed, ErrorNumber::writeFailed, ErrorNumber::readFailed}) {
    EXPECT_EQ(systemReasonDetail(number, failure), ": " + words);
  }
  for (const ErrorNumber number : {ErrorNumber::fileNotFound, ErrorNumber::accessDenied,
                                   ErrorNumber::diskFull, ErrorNumber::writeAccessDenied}) {
    EXPECT_EQ(systemReasonDetail(number, failure), "");
  }
}

}  // namespace
}  // namespace talven
