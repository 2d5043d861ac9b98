// The one mapping of the system's failures onto the program's error
// numbers, for reads, opens, writes and closes, and the one stop on a
// failure, whose report carries the system's words after the catch-all
// numbers only.
#include "transport/system_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_capture.h"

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
    EXPECT_EQ(errorForFailure(Operation::open, failure), given.onOpen);
    EXPECT_EQ(errorForFailure(Operation::write, failure), given.onWrite);
    EXPECT_EQ(errorForFailure(Operation::close, failure), given.onWrite);
    EXPECT_EQ(errorForFailure(Operation::read, failure), ErrorNumber::readFailed);
  }
}

std::string reportOfStop(Operation operation, platform::Failure failure) {
  const testing::StopCapture capture;
  try {
    stopOnSystemFailure(operation, "obs.dat", failure);
  } catch (const testing::StopCaught& stopped) {
    return stopped.report;
  }
  return "no stop";
}

TEST(SystemFailures, OnlyTheCatchAllNumbersCarryTheSystemsWords) {
  const Failure failure = platform::nameTooLong();
  const std::string words(platform::failureReason(failure));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(
      reportOfStop(Operation::open, failure),
      "\r\nrun-time error F6419: OPEN(obs.dat)\r\n- FILE CANNOT BE OPENED: " + words + "\r\n");
  EXPECT_EQ(reportOfStop(Operation::write, failure),
            "\r\nrun-time error F6423: WRITE(obs.dat)\r\n- WRITE FAILED: " + words + "\r\n");
  EXPECT_EQ(reportOfStop(Operation::read, failure),
            "\r\nrun-time error F6500: READ(obs.dat)\r\n- READ FAILED: " + words + "\r\n");
  const Failure full{FailureKind::diskFull, 28};
  EXPECT_EQ(reportOfStop(Operation::close, full),
            "\r\nrun-time error F6422: CLOSE(obs.dat)\r\n- DISK FULL\r\n");
  const Failure missing{FailureKind::notFound, 2};
  EXPECT_EQ(reportOfStop(Operation::open, missing),
            "\r\nrun-time error F6416: OPEN(obs.dat)\r\n- FILE OR DIRECTORY NOT FOUND\r\n");
}

}  // namespace
}  // namespace talven
