// The edit option seen from outside: the built program is run over small
// observation files and everything it shows is compared byte for byte, the
// banner and the option prompt included, together with standard error and
// the exit status. The expected screen is built from the records the program
// writes, under the console's carriage-control rule: the first record starts
// where the cursor stands, every later one after CR LF, the first column of
// each record is carriage control and not shown, and the end of the run ends
// the last line with CR LF.
//
// One check runs the option in-process over a large file with counting
// allocation functions, since the report must not allocate per record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>

#include "edit/completeness_report.h"
#include "support/allocation_counter.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "support/temp_dir.h"
#include "support/terminal_session.h"
#include "transport/console.h"
#include "transport/end_run.h"
#include "transport/start_run.h"
#include "transport/units.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::expectRun;
using testing::RunOptions;
using testing::RunResult;

constexpr std::string_view headerRecord = talven::testing::reportHeaderRecord;
static_assert(headerRecord.size() == 20);

constexpr std::string_view ceilingMissing = "  CEILING HEIGHT MISSING    ";
constexpr std::string_view windDirectionMissing = "  WIND DIRECTION MISSING    ";
constexpr std::string_view windSpeedMissing = "  WIND SPEED MISSING        ";
constexpr std::string_view temperatureMissing = "  TEMPERATURE MISSING       ";
constexpr std::string_view opaqueMissing = "  OPAQUE CLOUD COVER MISSING";
constexpr std::string_view opaqueMissingStarred = " *OPAQUE CLOUD COVER MISSING";
static_assert(ceilingMissing.size() == 28 && windDirectionMissing.size() == 28 &&
              windSpeedMissing.size() == 28 && temperatureMissing.size() == 28 &&
              opaqueMissing.size() == 28 && opaqueMissingStarred.size() == 28);

constexpr std::string_view closingNoteRecord =
    " * OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION";
static_assert(closingNoteRecord.size() == 73);

const std::string fileNamePrompt = talven::testing::fileNamePrompt(7);

using Records = std::vector<std::string>;

std::string indented(std::string_view text) { return "   " + std::string(text); }

// `stationAndTime` is columns 4-20 as shown, such as "12345 80 01 02 23".
std::string reportLine(std::string_view stationAndTime, std::string_view message) {
  EXPECT_EQ(stationAndTime.size(), 17u) << stationAndTime;
  return indented(stationAndTime) + " " + std::string(message);
}

// The bytes the screen receives for these records. With a line pending,
// even the first record starts on a new line. The last line is left open.
std::string shownRecords(const Records& records, bool linePending = false) {
  std::string bytes;
  for (const std::string& record : records) {
    if (linePending) bytes += "\r\n";
    if (!record.empty()) bytes += record.substr(1);
    linePending = true;
  }
  return bytes;
}

// The report's records after the header: its lines, then the closing note.
Records reportRecords(const Records& lines, bool noteDue) {
  Records records = lines;
  if (noteDue) {
    records.emplace_back();
    records.emplace_back(closingNoteRecord);
  }
  return records;
}

// The whole screen of an edit run named on the command line, before the
// end of the run ends its last line.
std::string editScreenBeforeEnd(const Records& lines, bool noteDue) {
  Records records{std::string(headerRecord)};
  for (const std::string& record : reportRecords(lines, noteDue)) records.push_back(record);
  return testing::bannerAndPrompt() + shownRecords(records, true);
}

std::string fixtureDirectory() { return TALVEN_FIXTURES "/edit"; }

// The edit option over a fixture, named by a word relative to the fixture
// directory so that the name in any report is just the file's name.
RunResult runEditOver(std::string_view fixture) {
  return testing::runProgram(testing::optionsIn(fixtureDirectory(), {std::string(fixture)}, "0\n"));
}

struct ReportCase {
  const char* fixture;
  Records lines;
  bool noteDue;
};

TEST(CompletenessReport, ShowsOneLinePerMissingFieldInFixedOrder) {
  const ReportCase cases[] = {
      {"empty.dat", {}, false},
      // Present fields: all filled; total cover alone missing; columns of
      // '0'; a single tab in an otherwise blank field.
      {"complete.dat", {}, false},
      // A short line and an empty line: every character field is missing.
      {"all_missing.dat",
       {reportLine("01015 99 12 31 23", ceilingMissing),
        reportLine("01015 99 12 31 23", windDirectionMissing),
        reportLine("01015 99 12 31 23", windSpeedMissing),
        reportLine("01015 99 12 31 23", temperatureMissing),
        reportLine("01015 99 12 31 23", opaqueMissing),
        reportLine("00000 00 00 00 00", ceilingMissing),
        reportLine("00000 00 00 00 00", windDirectionMissing),
        reportLine("00000 00 00 00 00", windSpeedMissing),
        reportLine("00000 00 00 00 00", temperatureMissing),
        reportLine("00000 00 00 00 00", opaqueMissing)},
       false},
      // Ceiling present, total cover missing; a plain record follows, and
      // the note comes after its lines.
      {"starred_by_ceiling.dat",
       {reportLine("72345 80 01 02 23", opaqueMissingStarred),
        reportLine("72345 80 01 03 01", ceilingMissing),
        reportLine("72345 80 01 03 01", windDirectionMissing),
        reportLine("72345 80 01 03 01", opaqueMissing)},
       true},
      // Ceiling missing, total cover present, twice: the note comes once.
      {"starred_by_total.dat",
       {reportLine("72345 80 01 02 24", ceilingMissing),
        reportLine("72345 80 01 02 24", opaqueMissingStarred),
        reportLine("72345 80 01 03 02", ceilingMissing),
        reportLine("72345 80 01 03 02", windSpeedMissing),
        reportLine("72345 80 01 03 02", opaqueMissingStarred)},
       true},
      {"plain_only.dat",
       {reportLine("50000 99 06 30 00", ceilingMissing),
        reportLine("50000 99 06 30 00", opaqueMissing),
        reportLine("50000 99 06 30 01", ceilingMissing),
        reportLine("50000 99 06 30 01", windSpeedMissing),
        reportLine("50000 99 06 30 01", temperatureMissing),
        reportLine("50000 99 06 30 01", opaqueMissing)},
       false},
      // Values that do not fit their field fill it with asterisks and leave
      // the other columns alone.
      {"out_of_range.dat",
       {reportLine("***** 80 01 02 05", windDirectionMissing),
        reportLine("00123 80 01 02 **", windDirectionMissing),
        reportLine("***** ** ** ** **", windDirectionMissing)},
       false},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    expectRun(runEditOver(c.fixture), editScreenBeforeEnd(c.lines, c.noteDue) + "\r\n", "", 0);
  }
}

// The third line holds a letter in its hour field. Its first line was
// starred, but the note is not written after an error stop.
constexpr std::string_view badLineFixture = "bad_third_line.dat";
Records linesBeforeBadLine() {
  return {reportLine("12345 80 01 02 23", opaqueMissingStarred),
          reportLine("12345 80 01 03 00", ceilingMissing)};
}
const std::string badLineReport =
    testing::errorReport("6101", "READ", "bad_third_line.dat",
                         "INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 12-13: '0A'");

TEST(CompletenessReport, BadIntegerFieldStopsTheRunAfterTheLinesBeforeIt) {
  expectRun(runEditOver(badLineFixture), editScreenBeforeEnd(linesBeforeBadLine(), false) + "\r\n",
            badLineReport, 1);
}

TEST(CompletenessReport, ErrorReportComesBeforeThePendingLineIsEnded) {
  // Both streams into one pipe, to see their order.
  RunOptions options;
  const testing::ProgramCommand program = testing::programUnderTest();
  options.executable = "/bin/sh";
  options.arguments = {"-c", "exec \"$@\" 2>&1", "sh", program.executable};
  options.arguments.insert(options.arguments.end(), program.programPath.begin(),
                           program.programPath.end());
  options.arguments.push_back(std::string(badLineFixture));
  options.standardInput = "0\n";
  options.workingDirectory = fixtureDirectory();
  const std::string merged =
      editScreenBeforeEnd(linesBeforeBadLine(), false) + std::string(badLineReport) + "\r\n";
  expectRun(testing::runProgram(options), merged, "", 1);
}

TEST(CompletenessReport, AsksForTheFileAfterTheHeaderOnATerminal) {
  TALVEN_SKIP_UNLESS_POSIX("a pseudo-terminal, which is no Windows console");
  testing::TerminalSession session({}, fixtureDirectory());
  session.readUntil("TYPE 1 FOR EXPANSION OPTION:  \r\n");
  session.type("0\r");
  session.readUntil("UNIT 7? ");
  session.type("starred_by_ceiling.dat\r");
  const int status = session.finish();
  const Records lines{
      reportLine("72345 80 01 02 23", opaqueMissingStarred),
      reportLine("72345 80 01 03 01", ceilingMissing),
      reportLine("72345 80 01 03 01", windDirectionMissing),
      reportLine("72345 80 01 03 01", opaqueMissing),
  };
  // The keyboard read ends the prompt's line and the terminal echoes the
  // answer, so the header starts at the cursor. The file-name prompt ends
  // the header's line but leaves it pending, so the echoed name is followed
  // by an empty line.
  const std::string expected = testing::bannerAndPrompt() + "\r\n" + "0\n" +
                               std::string(headerRecord.substr(1)) + "\r\n" +
                               std::string(fileNamePrompt) + "starred_by_ceiling.dat\n" +
                               shownRecords(reportRecords(lines, true), true) + "\r\n";
  EXPECT_EQ(escapeBytes(session.transcript()), escapeBytes(expected));
  EXPECT_EQ(status, 0);
}

// Every kind of record: complete, starred by its ceiling, starred by its
// total cover, plain, and all fields missing.
std::string largeObservationFile(int recordCount) {
  constexpr std::array<std::string_view, 5> kinds{
      "123458001022310027 12 45 8 4\n", "123458001022310027 12 45\n",
      "1234580010223   27 12 45 8\n", "1234580010223   27 12 45\n", "\n"};
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(recordCount) * 30);
  for (int index = 0; index < recordCount; ++index) bytes += kinds[index % kinds.size()];
  return bytes;
}

TEST(CompletenessReport, AllocatesNothingWhileReadingAndReporting) {
  ASSERT_TRUE(testing::allocationCounterIsLive())
      << "the counting allocation functions are not in use";
  constexpr int recordCount = 200000;
  const testing::TempDir dir;
  const std::string path = dir.file("large.dat");
  testing::writeFile(path, largeObservationFile(recordCount));
  const int nullDevice = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(nullDevice, 0);
  const char* const words[] = {path.c_str()};
  const testing::StopCapture capture;
  startRun(1, words, nullDevice, nullDevice, false);
  int linesRead = -1;
  long allocations = -1;
  try {
    testing::AllocationCount count;
    runEdit();
    allocations = count.count();
    linesRead = findUnit(inputUnit)->linesRead;
    closeAllUnits();
    flushScreen();
  } catch (const testing::StopCaught& stop) {
    ADD_FAILURE() << "the run stopped: " << escapeBytes(stop.report);
  }
  ::close(nullDevice);
  EXPECT_EQ(linesRead, recordCount);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace talven
