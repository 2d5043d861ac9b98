// Writing records to the output file: CR LF after every record, the
// 1,024-byte buffer, replacing an existing file, and a full disk.
#include "transport/record_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "support/temp_dir.h"
#include "transport/end_run.h"
#include "transport/start_run.h"

namespace talven {
namespace {

using testing::StopCaught;

// Runs the record writer against real files and looks at their size and bytes from outside, both
// while records are still buffered and after the close. Each test connects the output name through
// startWith, sends records through the static writeRecord, and calls closeAllUnits, which brings
// out what the buffer still holds. A file's content is therefore compared only after that call. A
// size that cannot be read comes back as -1, which keeps a missing file apart from an empty one.
long sizeOf(const std::string& path) {
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  return failed ? -1 : static_cast<long>(size);
}

const std::string card = std::string(78, '7') + " ";  // 79 columns, the last one blank

class RecordWriterTest : public ::testing::Test {
 protected:
  // words[0] points into outputName, so the name is assigned first; as members, both outlive this
  // call.
  void startWith(const std::string& name) {
    outputName = name;
    words[0] = outputName.c_str();
    startRun(1, words, -1, -1, false);
  }
  testing::TempDir directory;
  std::string outputName;
  const char* words[1] = {};
};

TEST_F(RecordWriterTest, WritesFullBuffersAndTheRestAtTheClose) {
  const std::string path = directory.file("out.cd144");
  startWith(path);
  for (int record = 1; record <= 12; ++record) RecordWriter::writeRecord(card);
  EXPECT_EQ(sizeOf(path), 0) << "twelve lines (972 bytes) still fit the buffer";
  RecordWriter::writeRecord(card);
  // Thirteen records of 79 + 2 bytes make 1053: 1024 go out now, and the last 29 wait for the
  // close.
  EXPECT_EQ(sizeOf(path), 1024) << "the thirteenth line overflows it";
  closeAllUnits();
  std::string expected;
  for (int record = 1; record <= 13; ++record) expected += card + "\r\n";
  EXPECT_EQ(testing::readFile(path), expected);
}

TEST_F(RecordWriterTest, ReplacesALongerExistingFileWhole) {
  const std::string path = directory.file("out.cd144");
  // Far longer than the 9 bytes written below, so any old content left behind would show in the
  // comparison.
  testing::writeFile(path, std::string(5000, 'o'));
  startWith(path);
  EXPECT_EQ(sizeOf(path), 5000) << "connecting alone does not touch the file";
  RecordWriter::writeRecord("short");
  RecordWriter::writeRecord("");
  closeAllUnits();
  EXPECT_EQ(testing::readFile(path), "short\r\n\r\n");
}

TEST_F(RecordWriterTest, CreatesANewFileReadableByOthers) {
  TALVEN_SKIP_UNLESS_POSIX("permission bits and the umask");
  const std::string path = directory.file("new.cd144");
  // With no bits masked, the file shows the very mode it was created with. The mask belongs to the
  // whole process, so it is put back before the assertions, which may leave the test early.
  const mode_t userMask = ::umask(0);
  startWith(path);
  RecordWriter::writeRecord(card);
  closeAllUnits();
  ::umask(userMask);
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(RecordWriterTest, AFullDiskStopsTheRunWhenTheBufferOverflows) {
  TALVEN_SKIP_UNLESS_POSIX("/dev/full, a device Windows lacks");
  startWith("/dev/full");
  testing::StopCapture capture;
  // These 972 bytes stay in the buffer, so the device is not written to yet and no stop is
  // expected outside the try.
  for (int record = 1; record <= 12; ++record) RecordWriter::writeRecord(card);
  try {
    RecordWriter::writeRecord(card);
    FAIL() << "no stop";
  } catch (const StopCaught& stop) {
    EXPECT_EQ(stop.report, "\r\nrun-time error F6422: WRITE(/dev/full)\r\n- DISK FULL\r\n");
  }
  closeAllUnits();  // the failed unit writes nothing more and reports nothing more
}

}  // namespace
}  // namespace talven
