// Showing records on the screen: the carriage-control column, the pending
// line end, and the error report's layout.
#include "transport/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.h"
#include "support/test_pipe.h"
#include "transport/error_stop.h"

namespace talven {
namespace {

using testing::escapeBytes;

// The bytes a sequence of records puts on a screen that is a pipe.
std::string shown(std::initializer_list<std::string_view> records) {
  const testing::TestPipe pipe = testing::makeTestPipe();
  // The screen state outlives this function, and a case usually leaves its last line pending. The
  // expected bytes hold only if this call clears that, or the next case would begin with a stray
  // CR LF.
  startConsole(pipe.write, false);
  for (const std::string_view record : records) ConsoleWriter::writeRecord(record);
  // Output is collected before it is passed on, so the flush has to come while the write end is
  // still open.
  flushScreen();
  platform::closeHandle(pipe.write);
  const std::string bytes = testing::drainTestPipe(pipe.read);
  platform::closeHandle(pipe.read);
  return bytes;
}

// A line end is written before the record that needs it, not after the one shown. With " a"
// pending, "0b" gives two CR LF, one ending that line and one for the blank line; as the first
// record it gives just one. "+" returns with CR alone, and an unknown control such as 'x' or '7'
// acts like a blank.
TEST(ConsoleWriter, CarriageControlPlacesEachRecord) {
  const struct {
    std::initializer_list<std::string_view> records;
    std::string_view bytes;
  } cases[] = {
      {{" first"}, "first"},
      {{" a", " b"}, "a\r\nb"},
      {{" a", "", " b"}, "a\r\n\r\nb"},
      {{""}, ""},
      {{"0a"}, "\r\na"},
      {{" a", "0b"}, "a\r\n\r\nb"},
      {{"1a"}, "\r\n\f\b \ra"},
      {{" a", "1b"}, "a\r\n\f\b \rb"},
      {{" a", "+b"}, "a\rb"},
      {{"xa", "7b"}, "a\r\nb"},
  };
  for (const auto& c : cases) {
    const std::string bytes = shown(c.records);
    EXPECT_EQ(bytes, c.bytes) << escapeBytes(bytes);
  }
  EXPECT_TRUE(screenState().linePending);
}

TEST(ConsoleWriter, LongOutputKeepsEveryByteInOrder) {
  const testing::TestPipe pipe = testing::makeTestPipe();
  ASSERT_NE(pipe.write, platform::noHandle);
  startConsole(pipe.write, false);
  std::string expected;
  std::string everything;
  // Enough to pass the collected output on several times; a reader thread
  // is not needed because the pipe is drained after each flush.
  for (int index = 0; index < 3000; ++index) {
    const std::string record = " record " + std::to_string(index);
    ConsoleWriter::writeRecord(record);
    expected += (index == 0 ? "" : "\r\n") + record.substr(1);
    // The last index, 2999, also leaves 499, so the final batch is flushed before the pipe is
    // closed. A batch is at most 500 times 13 bytes, which is all the pipe must hold between
    // drains.
    if (index % 500 == 499) {
      flushScreen();
      everything += testing::drainTestPipe(pipe.read);
    }
  }
  platform::closeHandle(pipe.write);
  everything += testing::drainTestPipe(pipe.read);
  platform::closeHandle(pipe.read);
  EXPECT_EQ(everything, expected);
}

TEST(ErrorReport, LaysOutNumberTagNameAndMessage) {
  const struct {
    ErrorNumber number;
    Operation operation;
    // The detail follows the message with nothing added between, so it brings its own ": ".
    std::string_view name, detail, report;
  } cases[] = {
      {ErrorNumber::fileNotFound, Operation::open, "in.dat", "",
       "\r\nrun-time error F6416: OPEN(in.dat)\r\n- FILE OR DIRECTORY NOT FOUND\r\n"},
      {ErrorNumber::diskFull, Operation::close, "out.dat", "",
       "\r\nrun-time error F6422: CLOSE(out.dat)\r\n- DISK FULL\r\n"},
      {ErrorNumber::writeFailed, Operation::write, "CON", ": Broken pipe",
       "\r\nrun-time error F6423: WRITE(CON)\r\n- WRITE FAILED: Broken pipe\r\n"},
      {ErrorNumber::endOfKeyboardInput, Operation::read, "CON", "",
       "\r\nrun-time error F6501: READ(CON)\r\n- END OF KEYBOARD INPUT\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatErrorReport(c.number, c.operation, c.name, c.detail).view(), c.report);
  }
}

}  // namespace
}  // namespace talven
