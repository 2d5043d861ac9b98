// The input file as the built program meets it: named by the first word or
// asked for, opened or refused, and read line by line whatever its line
// ends, its block boundaries and the Ctrl-Z padding at its end. Each run is
// the edit option (answer '0') in a scratch directory, and its whole
// standard output, standard error and exit status are compared with the
// bytes expected. The screen is what the console shows through a pipe: the
// first column of each record is carriage control and not shown, each
// record after the first starts with CR LF, and the end of the run ends the
// last line.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::expectRun;
using testing::RunResult;
using testing::screen;
using testing::TempDir;

const std::string header = talven::testing::reportHeaderShown();
const std::string prompt = talven::testing::fileNamePrompt(7);

// The report over the observation fixtures (files/observations_*.dat):
// one complete line, one with the wind speed and opaque cover missing, and
// one short line that ends after the temperature.
const std::string observationLines =
    "\r\n  12345 80 01 03 00   WIND SPEED MISSING        "
    "\r\n  12345 80 01 03 00  *OPAQUE CLOUD COVER MISSING"
    "\r\n  00123 80 01 03 01   CEILING HEIGHT MISSING    "
    "\r\n  00123 80 01 03 01   WIND DIRECTION MISSING    "
    "\r\n  00123 80 01 03 01   OPAQUE CLOUD COVER MISSING"
    "\r\n"
    "\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION";

std::string fixture(const std::string& name) {
  return testing::readFile(std::string(TALVEN_FIXTURES) + "/files/" + name);
}

// The edit option, named first, unless the words and answers say otherwise.
RunResult runEdit(const TempDir& dir, std::vector<std::string> words, std::string typed = "0\n") {
  return testing::runIn(dir, std::move(words), std::move(typed));
}

std::string openReport(const std::string& number, const std::string& name,
                       const std::string& message) {
  return testing::errorReport(number, "OPEN", name, message);
}

TEST(InputFile, LineEndsAndEndOfFilePaddingGiveTheSameReport) {
  const char* fixtures[] = {
      "observations_crlf.dat",       "observations_lf.dat", "observations_no_final_line_end.dat",
      "observations_ctrl_z_end.dat",  // one Ctrl-Z after the last CR LF
      "observations_filler_end.dat",  // Ctrl-Z and NUL after a last line without LF
  };
  const TempDir dir;
  for (const char* name : fixtures) {
    SCOPED_TRACE(name);
    testing::writeFile(dir.file("obs.dat"), fixture(name));
    expectRun(runEdit(dir, {"obs.dat"}), screen(header + observationLines), "", 0);
  }
}

TEST(InputFile, CtrlZIsDataUnlessItRunsToTheEndOfTheFile) {
  const TempDir dir;
  const std::string windSpeed = "\r\n  12345 80 01 03 00   WIND SPEED MISSING        ";
  // Two Ctrl-Z in the opaque-cover columns, then CR LF: the field is present.
  testing::writeFile(dir.file("obs.dat"), fixture("ctrl_z_then_line_end.dat"));
  expectRun(runEdit(dir, {"obs.dat"}), screen(header + windSpeed), "", 0);
  // The same bytes with nothing after them: the file ends before them.
  testing::writeFile(dir.file("obs.dat"), fixture("ctrl_z_at_end.dat"));
  expectRun(
      runEdit(dir, {"obs.dat"}),
      screen(header + windSpeed + "\r\n  12345 80 01 03 00  *OPAQUE CLOUD COVER MISSING" +
             "\r\n\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION"),
      "", 0);
}

// Records with the ceiling missing, one report line each, laid out so that
// the 1,024-byte blocks end inside a record's fields, between a CR and its
// LF (or on an LF), inside a line longer than a block, and exactly at the
// end of a file whose last line has no line end.
struct BlockCase {
  std::string bytes;
  std::string reportLines;
};

BlockCase recordsAcrossBlocks(const std::string& lineEnd) {
  BlockCase made;
  int index = 0;
  auto add = [&](size_t padding, bool ended) {
    char record[96];
    std::snprintf(record, sizeof record, "%05d80%02d%02d%02d   27 12 45 8 4", index + 1,
                  1 + index / 24 / 28, 1 + index / 24 % 28, index % 24);
    char line[96];
    std::snprintf(line, sizeof line, "\r\n  %05d 80 %02d %02d %02d   CEILING HEIGHT MISSING    ",
                  index + 1, 1 + index / 24 / 28, 1 + index / 24 % 28, index % 24);
    made.bytes += record;
    for (size_t column = 0; column < padding; ++column) {
      made.bytes += static_cast<char>('A' + column % 26);
    }
    if (ended) made.bytes += lineEnd;
    made.reportLines += line;
    ++index;
  };
  auto paddingToEndAt = [&](size_t offset) { return offset - made.bytes.size() - 28; };
  add(paddingToEndAt(1024 - 10 - lineEnd.size()), true);  // next block starts in column 11
  add(paddingToEndAt(2047), true);                        // line end starts at the last byte
  add(1500, true);                                        // longer than a block
  for (int line = 0; line < 60; ++line) add(static_cast<size_t>(line * 7 % 41), true);
  const size_t fileEnd = ((made.bytes.size() + 28) / 1024 + 1) * 1024;
  add(paddingToEndAt(fileEnd), false);
  return made;
}

TEST(InputFile, LinesAcrossBlocksAndLongerThanABlockAreReadWhole) {
  const TempDir dir;
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(escapeBytes(lineEnd));
    const BlockCase made = recordsAcrossBlocks(lineEnd);
    ASSERT_EQ(made.bytes.size() % 1024, 0u);
    ASSERT_EQ(made.bytes.substr(1014, 5), "00002");
    ASSERT_EQ(made.bytes[2047], lineEnd[0]);
    testing::writeFile(dir.file("obs.dat"), made.bytes);
    expectRun(runEdit(dir, {"obs.dat"}), screen(header + made.reportLines), "", 0);
  }
}

TEST(InputFile, NullDeviceHasNoRecords) {
  const TempDir dir;
  for (const char* name : {"NUL", "nul.dat", "Nul.txt"}) {
    SCOPED_TRACE(name);
    expectRun(runEdit(dir, {name}), screen(header), "", 0);
  }
}

// Only a bare name can name a device: in a folder, a name is a file
// whatever it or its folder looks like. On Linux "./" is the way to a data
// file named like a device; Windows refuses such a name.
TEST(InputFile, NameWithAFolderPartIsAFileWhateverItLooksLike) {
  const char* names[] = {"nul.d/obs", "con.d/x", "aux.old/data", "./con.dat", "sub/NUL"};
  for (const std::string name : names) {
    if ((name == "./con.dat" || name == "sub/NUL") &&
        testing::skipPosixOnlyCase(name, "Windows refuses a device's name as a file's")) {
      continue;
    }
    SCOPED_TRACE(name);
    const TempDir dir;
    const std::string folder = name.substr(0, name.find('/'));
    if (folder != ".") {
      ASSERT_EQ(::mkdir(dir.file(folder).c_str(), 0755), 0);
    }
    testing::writeFile(dir.file(name), fixture("observations_crlf.dat"));
    expectRun(runEdit(dir, {name}), screen(header + observationLines), "", 0);
  }
}

TEST(InputFile, LongWordNamesTheFileWhole) {
  const TempDir dir;
  const std::string name80 = "observations-" + std::string(63, 'x') + ".dat";
  ASSERT_EQ(name80.size(), 80u);
  testing::writeFile(dir.file(name80), fixture("observations_crlf.dat"));
  expectRun(runEdit(dir, {name80}), screen(header + observationLines), "", 0);
  expectRun(runEdit(dir, {name80 + "-other"}), screen(header),
            openReport("6416", name80 + "-other", "FILE OR DIRECTORY NOT FOUND"), 1);
}

TEST(InputFile, ReadOnlyFileIsReadNormally) {
  const TempDir dir;
  testing::writeFile(dir.file("obs.dat"), fixture("observations_crlf.dat"));
  ASSERT_EQ(::chmod(dir.file("obs.dat").c_str(), 0444), 0);
  expectRun(runEdit(dir, {"obs.dat"}), screen(header + observationLines), "", 0);
  EXPECT_EQ(testing::readFile(dir.file("obs.dat")), fixture("observations_crlf.dat"));
}

TEST(InputFile, FailedOpenStopsTheRunAfterTheHeader) {
  const TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  expectRun(runEdit(dir, {"missing.dat"}), screen(header),
            openReport("6416", "missing.dat", "FILE OR DIRECTORY NOT FOUND"), 1);
  expectRun(runEdit(dir, {"folder"}), screen(header), openReport("6414", "folder", "ACCESS DENIED"),
            1);
}

TEST(InputFile, FileWithoutReadPermissionIsAccessDenied) {
  TALVEN_SKIP_UNLESS_POSIX(
      "permission bits; a Windows file cannot be made unreadable by an attribute");
  const TempDir dir;
  testing::writeFile(dir.file("secret.dat"), fixture("observations_crlf.dat"));
  ASSERT_EQ(::chmod(dir.file("secret.dat").c_str(), 0200), 0);
  testing::RunOptions options = testing::optionsIn(dir, {"secret.dat"}, "0\n");
  if (!testing::runAsUnprivilegedUser(options)) GTEST_SKIP() << "cannot leave root";
  expectRun(testing::runProgram(options), screen(header),
            openReport("6414", "secret.dat", "ACCESS DENIED"), 1);
}

TEST(InputFile, BadIntegerFieldStopsWithTheFileNameAfterTheLinesBeforeIt) {
  const TempDir dir;
  testing::writeFile(dir.file("bad.dat"), fixture("bad_hour.dat"));
  // The second line's hour is '2X'; no closing note follows the stop.
  expectRun(runEdit(dir, {"bad.dat"}),
            screen(header + "\r\n  12345 80 01 03 00   WIND SPEED MISSING        " +
                   "\r\n  12345 80 01 03 00  *OPAQUE CLOUD COVER MISSING"),
            testing::errorReport("6101", "READ", "bad.dat",
                                 "INVALID CHARACTER IN INTEGER FIELD, LINE 2, COLUMNS 12-13: '2X'"),
            1);
}

TEST(FileNamePrompt, AskedAfterEndingTheHeaderLineWhenNoWordNamesTheFile) {
  const TempDir dir;
  testing::writeFile(dir.file("obs.dat"), fixture("observations_crlf.dat"));
  const std::vector<std::string> noUsableWord[] = {{}, {""}, {"   "}};
  for (const auto& words : noUsableWord) {
    SCOPED_TRACE(words.empty() ? "no word" : "'" + words[0] + "'");
    // The prompt leaves the screen line pending, so the first report line
    // starts with CR LF of its own.
    expectRun(runEdit(dir, words, "0\nobs.dat\n"),
              screen(header + "\r\n" + prompt + observationLines), "", 0);
  }
}

TEST(FileNamePrompt, EmptyAndBlankAnswersRepeatTheWholePrompt) {
  const TempDir dir;
  testing::writeFile(dir.file("obs.dat"), fixture("observations_crlf.dat"));
  expectRun(runEdit(dir, {}, "0\n\n  \n  obs.dat  \n"),
            screen(header + "\r\n" + prompt + prompt + prompt + observationLines), "", 0);
}

TEST(FileNamePrompt, EndOfInputWhileThePromptWaitsStopsTheRun) {
  const TempDir dir;
  const std::string endOfInput =
      testing::errorReport("6501", "READ", "CON", "END OF KEYBOARD INPUT");
  expectRun(runEdit(dir, {}), screen(header + "\r\n" + prompt), endOfInput, 1);
  expectRun(runEdit(dir, {"  "}, "0\n\n"), screen(header + "\r\n" + prompt + prompt), endOfInput,
            1);
}

}  // namespace
}  // namespace talven
