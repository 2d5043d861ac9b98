// Cutting one line of the input file into an observation: I5, four I2, A3,
// A2, two A3, two A2 from column 1. Text fields keep their columns as they
// stand, so a field is missing only when every column is a blank; integer
// fields ignore blanks and end early at a comma, shifting every later field
// to the left. A bad integer field gives its fault: the number, the
// columns and the characters. Read through unit 7 (records/record_input),
// every line is a record as its 28 columns laid out again, and a bad
// field stops the run with READ, the file's name and the line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/surface_record.h"
#include "platform/platform.h"
#include "records/record_input.h"
#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "support/temp_dir.h"
#include "transport/end_run.h"
#include "transport/error_stop.h"
#include "transport/start_run.h"

namespace talven {
namespace {

using testing::escapeBytes;

struct Fields {
  std::int32_t station, year, month, day, hour;
  std::string ceiling, windDirection, windSpeed, temperature, totalCover, opaqueCover;
  bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << f.station << ' ' << f.year << ' ' << f.month << ' ' << f.day << ' ' << f.hour
             << " '" << escapeBytes(f.ceiling) << "' '" << escapeBytes(f.windDirection) << "' '"
             << escapeBytes(f.windSpeed) << "' '" << escapeBytes(f.temperature) << "' '"
             << escapeBytes(f.totalCover) << "' '" << escapeBytes(f.opaqueCover) << "'";
}

Fields fieldsOf(const SurfaceRecord& record) {
  return {record.station,
          record.year,
          record.month,
          record.day,
          record.hour,
          std::string(asView(record.ceiling)),
          std::string(asView(record.windDirection)),
          std::string(asView(record.windSpeed)),
          std::string(asView(record.temperature)),
          std::string(asView(record.totalCover)),
          std::string(asView(record.opaqueCover))};
}

Fields cut(std::string_view characters) {
  SurfaceRecord record;
  const auto fault = cutSurfaceRecord(characters, record);
  EXPECT_FALSE(fault) << "'" << escapeBytes(characters) << "' failed";
  return fieldsOf(record);
}

class SurfaceRecordCutting : public ::testing::Test {
 protected:
  const testing::StopCapture stopCapture_;
};

TEST_F(SurfaceRecordCutting, CaseTable) {
  const Fields example{12345, 80, 1, 2, 23, "100", "27", " 12", " 45", " 8", " 4"};
  const Fields allMissing{0, 0, 0, 0, 0, "   ", "  ", "   ", "   ", "  ", "  "};
  // Lines are written field by field: I5, I2 I2 I2 I2, A3 A2 A3 A3 A2 A2.
  // clang-format off
  const struct {
    const char* what;
    std::string line;
    Fields fields;
  } cases[] = {
      {"the example line", "123458001022310027 12 45 8 4", example},
      {"columns past 28 have no effect",
       "12345" "80" "01" "02" "23" "100" "27" " 12" " 45" " 8" " 4" "XYZ,#!-99 1", example},
      {"stops after column 24", "12345" "80" "01" "02" "23" "100" "27" " 12" " 45",
       {12345, 80, 1, 2, 23, "100", "27", " 12", " 45", "  ", "  "}},
      {"stops inside a text field", "12345" "80" "01" "02" "23" "100" "27" " 1",
       {12345, 80, 1, 2, 23, "100", "27", " 1 ", "   ", "  ", "  "}},
      {"stops inside an integer field", "12345" "80" "01" "0",
       {12345, 80, 1, 0, 0, "   ", "  ", "   ", "   ", "  ", "  "}},
      {"an empty line", "", allMissing},
      {"all blank", std::string(28, ' '), allMissing},
      {"'0' makes a text field present",
       "12345" "80" "01" "02" "23" "000" "0 " "000" "  0" " 0" "0 ",
       {12345, 80, 1, 2, 23, "000", "0 ", "000", "  0", " 0", "0 "}},
      {"a tab makes a text field present",
       "12345" "80" "01" "02" "23" "\t  " "\t " "  \t" "   " " \t" "\t",
       {12345, 80, 1, 2, 23, "\t  ", "\t ", "  \t", "   ", " \t", "\t "}},
      {"blanks before the station", "  123" "80" "01" "02" "23" "100" "27" "12 " "045" " 8" " 4",
       {123, 80, 1, 2, 23, "100", "27", "12 ", "045", " 8", " 4"}},
      {"blanks after the station", "123  " "80" "01" "02" "23" "100" "27" "12 " "045" " 8" " 4",
       {123, 80, 1, 2, 23, "100", "27", "12 ", "045", " 8", " 4"}},
      {"blanks inside integer fields", "12 34" "8 " " 1" "1 " " 0" "100" "27" " 12" " 45" " 8" " 4",
       {1234, 8, 1, 1, 0, "100", "27", " 12", " 45", " 8", " 4"}},
      {"signs", "-0012" "  " "-1" "+2" "-0" "---" "27" "  5" "-12" " 8" " 4",
       {-12, 0, -1, 2, 0, "---", "27", "  5", "-12", " 8", " 4"}},
      // The comma is consumed as one of the field's columns; every later
      // field starts that much further left.
      {"a comma ends the station early", "12," "80" "01" "02" "23" "100" "27" " 12" " 45" " 8" " 4",
       {12, 80, 1, 2, 23, "100", "27", " 12", " 45", " 8", " 4"}},
      {"a comma first in a two-column field",
       "12345" "," "01" "02" "23" "100" "27" "12 " "045" " 8" " 4",
       {12345, 0, 1, 2, 23, "100", "27", "12 ", "045", " 8", " 4"}},
      {"commas are text in text fields", "12345" "80" "01" "02" "23" ",,,,,,,,,,,,,,,",
       {12345, 80, 1, 2, 23, ",,,", ",,", ",,,", ",,,", ",,", ",,"}},
      {"high and control bytes are text", "12345" "80" "01" "02" "23" "\xff\x1a\x01" "\x7f\x80" "  \x1a",
       {12345, 80, 1, 2, 23, "\xff\x1a\x01", "\x7f\x80", "  \x1a", "   ", "  ", "  "}},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(cut(c.line), c.fields) << c.what;
  }
}

TEST_F(SurfaceRecordCutting, BadIntegerFieldGivesItsFault) {
  // clang-format off
  const struct {
    const char* line;
    int firstColumn;
    std::string characters;
  } cases[] = {
      {"J2345800102231002712 045 8 4", 1, "J2345"},
      {"123458001022X", 12, "2X"},
      {"123458.0102231002712 045 8 4", 6, "8."},
      {"12-45800102231002712 045 8 4", 1, "12-45"},
      {"1,3A5800102231002712 045 8 4", 3, "3A"},  // the comma shifts the year left
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SurfaceRecord record;
    const auto fault = cutSurfaceRecord(c.line, record);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->number, ErrorNumber::invalidCharacter);
    EXPECT_EQ(fault->firstColumn, c.firstColumn);
    EXPECT_EQ(fault->characters(), c.characters);
  }
}

TEST_F(SurfaceRecordCutting, LaidOutAgainTheDateFieldsTakeTheirWidthsOrAsterisks) {
  SurfaceRecord record;
  ASSERT_FALSE(cutSurfaceRecord("  123 8 1-2 3 100 27 12-45 8 4", record));
  RecordColumns columns;
  layOutRecord(record, columns.data());
  EXPECT_EQ(std::string(columns.data(), columns.size()), "001230801**03 100 27 12-45 8");
}

// The station's columns read back as the number wherever I5 can hold it;
// every writer leaves the columns of the other fields as they were.
TEST_F(SurfaceRecordCutting, TheStationAndDateWritersFillTheirOwnColumnsOnly) {
  const struct {
    std::int32_t station;
    std::string_view columns;
  } stations[] = {{14735, "14735"}, {12, "00012"},    {0, "00000"},
                  {-12, "  -12"},   {-9999, "-9999"}, {100000, "*****"}};
  for (const auto& c : stations) {
    RecordColumns columns;
    columns.fill('x');
    writeStationColumns(c.station, columns.data());
    EXPECT_EQ(std::string(columns.data(), columns.size()),
              std::string(c.columns) + std::string(23, 'x'))
        << c.station;
  }
  RecordColumns columns;
  columns.fill('x');
  writeDateColumns(86, 1, 2, 3, columns.data());
  EXPECT_EQ(std::string(columns.data(), columns.size()), "xxxxx86010203xxxxxxxxxxxxxxx");
  writeDateField(ObservationField::hour, 123, columns.data());
  EXPECT_EQ(std::string(columns.data(), columns.size()), "xxxxx860102**xxxxxxxxxxxxxxx");
  EXPECT_EQ(fieldColumns(columns.data(), ObservationField::month), "01");
}

// Through the input unit: every line gives one record, every field is
// assigned afresh, and the end of the file is an outcome, not a stop.
TEST_F(SurfaceRecordCutting, ReadsEveryLineOfTheInputFileThenReportsItsEnd) {
  const testing::TempDir dir;
  const std::string path = dir.file("obs.dat");
  testing::writeFile(path, "123458001022310027 12 45 8 4XX\r\n72340\n\n  123800103011\x1a");
  const char* words[] = {path.c_str()};
  startRun(1, words, platform::standardInput(), platform::standardOutput(), false);
  std::vector<std::string> read;
  RecordInHand record;
  while (readRecord(record)) read.emplace_back(record.columns, surfaceRecordWidth);
  closeAllUnits();
  const std::vector<std::string> expected{
      "123458001022310027 12 45 8 4",
      "7234000000000               ",
      "0000000000000               ",
      "00123800103011              ",
  };
  EXPECT_EQ(read, expected);
}

TEST_F(SurfaceRecordCutting, BadLineOfTheInputFileNamesTheFileAndLine) {
  const testing::TempDir dir;
  const std::string path = dir.file("obs.dat");
  testing::writeFile(path, "123458001022310027 12 45 8 4\r\n1234580010223100x7 12 45 8 4\r\n"
                           "1234580O1022310027 12 45 8 4\r\n");
  const char* words[] = {path.c_str()};
  startRun(1, words, platform::standardInput(), platform::standardOutput(), false);
  RecordInHand record;
  ASSERT_TRUE(readRecord(record));
  ASSERT_TRUE(readRecord(record));  // letters in text fields are no fault
  try {
    readRecord(record);
    ADD_FAILURE() << "the line was read";
  } catch (const testing::StopCaught& stopped) {
    EXPECT_EQ(
        escapeBytes(stopped.report),
        escapeBytes("\r\nrun-time error F6101: READ(" + path +
                    ")\r\n- INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 8-9: 'O1'\r\n"));
  }
  closeAllUnits();
}

}  // namespace
}  // namespace talven
