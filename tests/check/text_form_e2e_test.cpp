// Files talven cannot read as they stand though they look right in an
// editor: text saved with a byte-order mark or as UTF-16, and a name that
// talven opens as a device.
#include <gtest/gtest.h>

#include <string>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::runCheck;
using testing::RunResult;

std::string fixture(const std::string& name) {
  return std::string(TALVEN_FIXTURES) + "/check/" + name;
}

TEST(TextForm, AByteOrderMarkOrUtf16TextStopsTheExpansionWithTheRemedy) {
  const struct {
    const char* file;
    const char* note;
    const char* verdict;
  } cases[] = {
      {"utf8_bom.dat",
       "the file starts with a UTF-8 byte-order mark, which talven reads as data and stops on: "
       "save it as plain text, without the mark\r\n",
       "verdict: does not expand (a UTF-8 byte-order mark, 1 field); in sequence; below 90: "
       "1989 Q1\r\n"},
      {"utf16.dat",
       "the file is UTF-16 text, two bytes a character, which talven reads a byte at a time and "
       "stops on: save it as plain text (ANSI, or UTF-8 without a byte-order mark)\r\n",
       "verdict: does not expand (UTF-16 text, 2 fields); in sequence; no hour to judge\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runCheck({fixture(c.file)});
    EXPECT_EQ(run.exitStatus, 1) << c.file;
    const std::string heading = "file " + fixture(c.file) + "\r\n";
    EXPECT_TRUE(run.standardOutput.starts_with(heading + c.note))
        << escapeBytes(run.standardOutput);
    EXPECT_NE(run.standardOutput.find(c.verdict), std::string::npos)
        << escapeBytes(run.standardOutput);
  }
  // A mark anywhere but at the start is no such form: only a field.
  const RunResult later =
      runCheck({"-"}, testing::observationLine(14735, 89, 1, 1, 0) + "\r\n\xEF\xBB\xBF\r\n");
  EXPECT_EQ(later.standardOutput.find("byte-order mark"), std::string::npos);
}

// On Linux a bare device name opens the device in talven; talven-check
// reads the file of that name and says how to give it to talven.
TEST(TextForm, ANameTalvenReadsAsADeviceIsReadAsTheFileWithAHowTo) {
  testing::TempDir dir;
  const std::string text = testing::observationLine(14735, 89, 1, 1, 0) + "\r\n";
  for (const std::string name : {"nul.dat", "CON.obs"}) {
    testing::writeFile(dir.file(name), text);
  }
  const RunResult run = runCheck({"--all", "nul.dat", "CON.obs", "./nul.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  const std::string& report = run.standardOutput;
  EXPECT_NE(report.find("file nul.dat\r\n"
                        "talven would read the null device for the name nul.dat, not this file "
                        "(TALVEN.RME, 4. DEVICE NAMES); name the file ./nul.dat for talven to "
                        "read it\r\n"
                        "station 14735,"),
            std::string::npos)
      << escapeBytes(report);
  EXPECT_NE(report.find("file CON.obs\r\ntalven would read the console for the name CON.obs,"),
            std::string::npos);
  EXPECT_NE(report.find("file ./nul.dat\r\nstation 14735,"), std::string::npos);
}

}  // namespace
}  // namespace talven
