// Windows error codes as the error numbers the program reports.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/failure.h"
#include "transport/system_failure.h"

namespace talven {
namespace {

constexpr unsigned long diskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED

// The same Failure is asked about twice, as a failed open and as a failed write, because the error
// number depends on the operation as well as on the code. ERROR_DISK_FULL gives openFailed for an
// open but diskFull for a write, while ERROR_FILE_NOT_FOUND gives fileNotFound for an open and
// plain writeFailed for a write.
TEST(WindowsFailures, ErrorCodesGiveTheirErrorNumbers) {
  const struct {
    unsigned long code;
    ErrorNumber open;
    ErrorNumber write;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, ErrorNumber::fileNotFound, ErrorNumber::writeFailed},
      {ERROR_PATH_NOT_FOUND, ErrorNumber::fileNotFound, ErrorNumber::writeFailed},
      {ERROR_BAD_NETPATH, ErrorNumber::fileNotFound, ErrorNumber::writeFailed},
      {ERROR_ACCESS_DENIED, ErrorNumber::accessDenied, ErrorNumber::writeAccessDenied},
      {ERROR_SHARING_VIOLATION, ErrorNumber::accessDenied, ErrorNumber::writeAccessDenied},
      {ERROR_WRITE_PROTECT, ErrorNumber::accessDenied, ErrorNumber::writeAccessDenied},
      {ERROR_TOO_MANY_OPEN_FILES, ErrorNumber::tooManyOpenFiles, ErrorNumber::writeFailed},
      {ERROR_INVALID_NAME, ErrorNumber::invalidName, ErrorNumber::writeFailed},
      {ERROR_DIRECTORY, ErrorNumber::invalidName, ErrorNumber::writeFailed},
      {ERROR_DISK_FULL, ErrorNumber::openFailed, ErrorNumber::diskFull},
      {ERROR_HANDLE_DISK_FULL, ErrorNumber::openFailed, ErrorNumber::diskFull},
      {diskQuotaExceeded, ErrorNumber::openFailed, ErrorNumber::diskFull},
      {ERROR_NOT_ENOUGH_MEMORY, ErrorNumber::outOfMemory, ErrorNumber::writeFailed},
      {ERROR_GEN_FAILURE, ErrorNumber::openFailed, ErrorNumber::writeFailed},
  };
  for (const auto& c : cases) {
    const platform::Failure failure = platform::failureFromWindowsError(c.code);
    // The Windows code has to survive the translation: several codes share one error number, so
    // the number alone cannot tell them apart.
    EXPECT_EQ(failure.systemCode, c.code);
    EXPECT_EQ(errorForFailure(Operation::open, failure), c.open) << c.code;
    EXPECT_EQ(errorForFailure(Operation::write, failure), c.write) << c.code;
  }
  // Pins the number itself. The rows above compare enumerators and would still pass if diskFull
  // were given another value.
  EXPECT_EQ(static_cast<int>(errorForFailure(Operation::write,
                                             platform::failureFromWindowsError(diskQuotaExceeded))),
            6422);
}

}  // namespace
}  // namespace talven
