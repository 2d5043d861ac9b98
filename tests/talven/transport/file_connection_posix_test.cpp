// Connecting units to files, where only POSIX systems have the thing
// checked: permission bits and the umask, the access mode of a descriptor,
// the limit on open files. Same fixture as file_connection_test.cpp.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "talven/transport/file_connection_fixture.h"
#include "transport/end_run.h"
#include "transport/file_connection.h"
#include "transport/units.h"

namespace talven {
namespace {

using connection_tests::FileConnection;
using connection_tests::openReport;
using testing::escapeBytes;
using testing::writeFile;

// The effective user decides permission checks, and root would open the files that the test
// expects to be refused.
bool runningAsRoot() { return ::geteuid() == 0; }

TEST_F(FileConnection, InputFileDescriptorIsOpenedForReadingOnly) {
  writeFile(dir_.file("in.dat"), "first\r\nsecond\n");
  start({"in.dat"});
  const Unit& unit = connectUnit(inputUnit, Operation::read);
  // O_RDONLY is zero on Linux and so cannot be tested as a bit; the access mode is masked out and
  // compared whole.
  EXPECT_EQ(::fcntl(static_cast<int>(unit.handle), F_GETFL) & O_ACCMODE, O_RDONLY);
}

TEST_F(FileConnection, FileWithoutPermissionIsAccessDenied) {
  if (runningAsRoot()) GTEST_SKIP() << "permission bits do not bind root";
  writeFile(dir_.file("secret.dat"), "x\n");
  ASSERT_EQ(::chmod(dir_.file("secret.dat").c_str(), 0), 0);
  // Mode 0555 lets the path be searched but no entry be added, so creating out.dat is refused by
  // its folder, not by the file.
  ASSERT_EQ(::mkdir(dir_.file("locked").c_str(), 0555), 0);
  const struct {
    const char* name;
    Operation firstUse;
  } cases[] = {{"secret.dat", Operation::read},
               {"secret.dat", Operation::write},
               {"locked/out.dat", Operation::write}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start({c.name});
    const testing::StopCaught stopped = stopOf([&] { connectUnit(outputUnit, c.firstUse); });
    EXPECT_EQ(escapeBytes(stopped.report),
              escapeBytes(openReport("6414", c.name, "ACCESS DENIED")));
  }
}

TEST_F(FileConnection, TooManyOpenFilesIs6417) {
  writeFile(dir_.file("in.dat"), "x\n");
  // The run starts before the limit drops because its pipes need descriptors of their own.
  start({"in.dat"});
  // With the limit at the lowest free descriptor, the next open must fail.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit previous;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &previous), 0);
  rlimit lowered = previous;
  // The limit is one above the highest descriptor allowed: if 7 is the lowest free, a limit of 7
  // leaves 0 to 6, all taken. The hard limit stays, so the old value can be restored without
  // privilege.
  lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const testing::StopCaught stopped = stopOf([&] { connectUnit(inputUnit, Operation::read); });
  // The limit binds the whole process, so it is restored before the report is checked.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &previous), 0);
  EXPECT_EQ(escapeBytes(stopped.report),
            escapeBytes(openReport("6417", "in.dat", "TOO MANY OPEN FILES")));
}

TEST_F(FileConnection, OutputFileIsCreatedWithMode0644) {
  writeFile(dir_.file("in.dat"), "");
  // A usual mask of 022 would turn a requested 0666 into 0644 as well; with no mask, the file
  // shows the mode actually asked for.
  const mode_t previousMask = ::umask(0);
  start({"in.dat", "new.dat"});
  // Words go to units in order of first use, so connecting the input first leaves new.dat for the
  // output.
  connectUnit(inputUnit, Operation::read);
  connectUnit(outputUnit, Operation::write);
  ::umask(previousMask);
  struct stat created;
  ASSERT_EQ(::stat(dir_.file("new.dat").c_str(), &created), 0);
  EXPECT_EQ(created.st_mode & 07777, 0644u);
}

}  // namespace
}  // namespace talven
