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
       "1989 Q1; no four consecutive quarters meet 90\r\n"},
      {"utf16.dat",
       "the file is UTF-16 text, two bytes a character, which talven reads a byte at a time and "
       "stops on: save it as plain text (ANSI, or UTF-8 without a byte-order mark)\r\n",
       "verdict: does not expand (UTF-16 text, 2 fields); in sequence; no hour to judge\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runCheck({fixture(c.file)});
    EXPECT_EQ(run.exitStatus, 1) << c.file;
    const std::string heading = "file " + fixture(c.file) +
                                "\r\nread as 28-column observations (--cards reads it as card "
                                "images)\r\n";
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

// A gzip file and the archive's lines are files talven-check does not
// judge: it names them, with what to do, and goes on to the next file.
TEST(TextForm, AGzipFileAndArchiveLinesAreNamedWithTheRemedy) {
  testing::TempDir dir;
  testing::writeFile(dir.file("five.dat.gz"), std::string("\x1F\x8B\x08\0\0\0\0\0", 8));
  const std::string archiveLine =
      "0227725300948462014010100004+41983-087900FM-12+020599999V0209999C000019999999N00160019"
      "9-01111-01441102661ADDAA106002031\n";
  testing::writeFile(dir.file("725300-94846-2014"), archiveLine + archiveLine);
  testing::writeFile(dir.file("obs.dat"), testing::observationLine(14735, 89, 1, 1, 0) + "\r\n");
  const RunResult run =
      runCheck({"--csv", "five.dat.gz", "725300-94846-2014", "obs.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError,
            "talven-check: five.dat.gz: is gzip-compressed, which talven-check does not judge: "
            "decompress it first (gzip -d five.dat.gz)\n"
            "talven-check: 725300-94846-2014: holds lines of the integrated surface archive, "
            "which talven-check does not judge: read it with talven-import\n");
  EXPECT_NE(run.standardOutput.find("five.dat.gz,,,,0,,,,,,,,no\r\n"
                                    "725300-94846-2014,,,,0,,,,,,,,no\r\n"
                                    "obs.dat,14735,1989,1,"),
            std::string::npos)
      << escapeBytes(run.standardOutput);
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
  const std::string reading =
      "read as 28-column observations (--cards reads it as card images)\r\n";
  EXPECT_NE(report.find("file nul.dat\r\n" + reading +
                        "talven would read the null device for the name nul.dat, not this file "
                        "(TALVEN.RME, 4. DEVICE NAMES); name the file ./nul.dat for talven to "
                        "read it\r\n"
                        "station 14735,"),
            std::string::npos)
      << escapeBytes(report);
  EXPECT_NE(report.find("file CON.obs\r\n" + reading +
                        "talven would read the console for the name CON.obs,"),
            std::string::npos);
  EXPECT_NE(report.find("file ./nul.dat\r\n" + reading + "station 14735,"), std::string::npos);
}

}  // namespace
}  // namespace talven
