// The expansion option from end to end: the built program run on real files
// in a scratch directory, its screen, error report, exit status and output
// file compared byte for byte. Also one run inside this process over a large
// input, to show that expanding allocates no memory, whatever the file's size.
#include "expand/expansion.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/allocation_counter.h"
#include "support/card_text.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "support/temp_dir.h"
#include "transport/end_run.h"
#include "transport/start_run.h"

namespace talven {
namespace {

using testing::errorReport;
using testing::escapeBytes;
using testing::expectRun;
using testing::fileExists;
using testing::progressShown;
using testing::readFile;
using testing::runIn;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

const std::string dialogue = testing::bannerAndPrompt();

// Three observations of three stations; the first has a short station
// number and year, so the progress line shows their leading zeros.
//                                  stn    yr  mo  da  hr  ceil dir spd   tmp   tot  opq
// clang-format off
const std::string firstRecord  =  "    7" " 5" "01" "02" "00" "100" "27" " 12" " 45" " 8" " 4";
const std::string secondRecord =  "23183" "81" "12" "31" "23" "---" "09" "150" " -5" "  " "  ";
const std::string thirdRecord  =  "14732" "80" "01" "01" "05" "070" "33" "119" " -0" "10" "  ";
// clang-format on
const std::string threeRecords = firstRecord + "\n" + secondRecord + "\n" + thirdRecord + "\n";

const std::string firstCard =
    testing::cardLine("0000705010200", "100", "27", "12", " 45", '8', '4');
const std::string secondCard =
    testing::cardLine("2318381123123", "---", "09", "N0", "-05", ' ', '0');
const std::string thirdCard =
    testing::cardLine("1473280010105", "070", "33", "J9", " -0", '-', '-');
const std::string threeCards = firstCard + "\r\n" + secondCard + "\r\n" + thirdCard + "\r\n";

const std::string firstProgress = testing::progressShown("00007 05");

std::vector<std::string> filesIn(const TempDir& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string repeated(const std::string& record, int count) {
  std::string lines;
  for (int index = 0; index < count; ++index) lines += record + "\n";
  return lines;
}

TEST(Expansion, FixtureFileBecomesItsCardImageFile) {
  const TempDir directory;
  const std::string fixtures = std::string(TALVEN_FIXTURES) + "/expand/";
  const std::string expected = readFile(fixtures + "hourly_mix.cd144");
  const std::string input = readFile(fixtures + "hourly_mix.dat");
  writeFile(directory.file("hourly_mix.dat"), input);

  // The expected file itself: one 81-byte line per input line.
  const auto inputLines = std::count(input.begin(), input.end(), '\n');
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(inputLines) * 81);
  for (std::size_t end = 79; end < expected.size(); end += 81) {
    ASSERT_EQ(expected.substr(end, 2), "\r\n") << "line ending at byte " << end;
  }

  // The file holds several stations and years; the progress line names the first.
  const RunResult result = runIn(directory, {"hourly_mix.dat", "hourly_mix.cd144"}, "1\n");
  expectRun(result, dialogue + progressShown("14732 80") + "\r\n", "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file("hourly_mix.cd144"))), escapeBytes(expected));
}

TEST(Expansion, ExistingLongerOutputFileIsReplacedWhole) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), threeRecords);
  writeFile(directory.file("out.cd144"), repeated(std::string(80, 'X'), 50));
  const RunResult result = runIn(directory, {"in.dat", "out.cd144"}, "1\n");
  expectRun(result, dialogue + firstProgress + "\r\n", "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file("out.cd144"))), escapeBytes(threeCards));
}

TEST(Expansion, EmptyInputShowsNoProgressAndMakesNoOutputFile) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), "");
  expectRun(runIn(directory, {"in.dat", "out.cd144"}, "1\n"), dialogue + "\r\n", "", 0);
  // With the output file's name left out it is not even asked for.
  expectRun(runIn(directory, {"in.dat"}, "1\n"), dialogue + "\r\n", "", 0);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"in.dat"});
}

TEST(Expansion, BadWindSpeedInThirdRecordStopsAfterTwoLines) {
  const TempDir directory;
  //                             stn    yr  mo  da  hr  ceil dir spd   tmp   tot  opq
  // clang-format off
  const std::string badSpeed = "14732" "80" "01" "01" "02" "005" "02" "1A2" " 45" " 8" " 4";
  // clang-format on
  writeFile(directory.file("in.dat"),
            firstRecord + "\n" + secondRecord + "\n" + badSpeed + "\n" + thirdRecord + "\n");
  const RunResult result = runIn(directory, {"in.dat", "out.cd144"}, "1\n");
  expectRun(result, dialogue + firstProgress + "\r\n",
            errorReport("6101", "READ", "internal",
                        "INVALID CHARACTER IN INTEGER FIELD, LINE 3, COLUMNS 19-21: '1A2'"),
            1);
  EXPECT_EQ(escapeBytes(readFile(directory.file("out.cd144"))),
            escapeBytes(firstCard + "\r\n" + secondCard + "\r\n"));
}

TEST(Expansion, BadFirstRecordStopsBeforeTheOutputFileIsMade) {
  const TempDir directory;
  // Both fields are bad; the wind speed is checked first.
  //                            stn    yr  mo  da  hr  ceil dir spd   tmp   tot  opq
  // clang-format off
  const std::string bothBad = "14732" "80" "01" "01" "02" "005" "02" "1.5" "---" " 8" " 4";
  // clang-format on
  writeFile(directory.file("in.dat"), bothBad + "\n" + secondRecord + "\n");
  const RunResult result = runIn(directory, {"in.dat", "out.cd144"}, "1\n");
  expectRun(result, dialogue + progressShown("14732 80") + "\r\n",
            errorReport("6101", "READ", "internal",
                        "INVALID CHARACTER IN INTEGER FIELD, LINE 1, COLUMNS 19-21: '1.5'"),
            1);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"in.dat"});
}

TEST(Expansion, OutputFileNameIsAskedOnTheLineAfterTheProgressLine) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), threeRecords);
  const RunResult result = runIn(directory, {"in.dat"}, "1\nout.cd144\n");
  expectRun(result, dialogue + firstProgress + "\r\n" + testing::fileNamePrompt(8) + "\r\n", "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file("out.cd144"))), escapeBytes(threeCards));
}

TEST(Expansion, BothFileNamesAreAskedWhenNoneIsGiven) {
  const TempDir directory;
  writeFile(directory.file("in"), threeRecords);
  const RunResult result = runIn(directory, {}, "1\nin\nout\n");
  expectRun(result,
            dialogue + "\r\n" + testing::fileNamePrompt(7) + firstProgress + "\r\n" +
                testing::fileNamePrompt(8) + "\r\n",
            "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file("out"))), escapeBytes(threeCards));
  EXPECT_EQ(readFile(directory.file("in")), threeRecords);
}

// Names are used whole, however long: a 150-character path from the words
// or from piped answers names exactly the files it names.
TEST(Expansion, LongPathsAreUsedWholeFromWordsAndAnswers) {
  const TempDir directory;
  const std::string folder = std::string(60, 'd') + "/" + std::string(60, 'e');
  std::filesystem::create_directories(directory.file(folder));
  const std::string longInput = folder + "/observations-" + std::string(11, 'x') + ".dat";
  const std::string longOutput = folder + "/cards-" + std::string(16, 'y') + ".cd144";
  ASSERT_EQ(longInput.size(), 150u);
  ASSERT_EQ(longOutput.size(), 150u);
  writeFile(directory.file(longInput), threeRecords);

  expectRun(runIn(directory, {longInput, longOutput}, "1\n"), dialogue + firstProgress + "\r\n", "",
            0);
  EXPECT_EQ(escapeBytes(readFile(directory.file(longOutput))), escapeBytes(threeCards));
  std::filesystem::remove(directory.file(longOutput));

  expectRun(runIn(directory, {}, "1\n" + longInput + "\n" + longOutput + "\n"),
            dialogue + "\r\n" + testing::fileNamePrompt(7) + firstProgress + "\r\n" +
                testing::fileNamePrompt(8) + "\r\n",
            "", 0);
  EXPECT_EQ(escapeBytes(readFile(directory.file(longOutput))), escapeBytes(threeCards));
  // Nothing was written anywhere else: no file under a cut name.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(directory.path()),
                          std::filesystem::recursive_directory_iterator()),
            4);
}

TEST(Expansion, InputFileAsOutputStopsBeforeAnythingIsWritten) {
  for (const std::string name : {"IN.DAT", "./in.dat", "link.dat"}) {
    const TempDir directory;
    writeFile(directory.file("in.dat"), threeRecords);
    ASSERT_EQ(::link(directory.file("in.dat").c_str(), directory.file("link.dat").c_str()), 0);
    const RunResult result = runIn(directory, {"in.dat", name}, "1\n");
    expectRun(result, dialogue + firstProgress + "\r\n",
              errorReport("6413", "OPEN", name, "FILE ALREADY IN USE BY ANOTHER UNIT"), 1);
    EXPECT_EQ(readFile(directory.file("in.dat")), threeRecords) << name;
    EXPECT_EQ(filesIn(directory), (std::vector<std::string>{"in.dat", "link.dat"})) << name;
  }
}

TEST(Expansion, NulOutputDiscardsTheLines) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), threeRecords);
  expectRun(runIn(directory, {"in.dat", "NUL"}, "1\n"), dialogue + firstProgress + "\r\n", "", 0);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"in.dat"});
}

TEST(Expansion, ConOutputShowsEachLineWithItsFirstColumnAsCarriageControl) {
  const TempDir directory;
  writeFile(directory.file("in.dat"), threeRecords);
  // Station 00007 starts with "0", a blank line before it; 23183 with a
  // plain digit, a new line; 14732 with "1", a new page.
  expectRun(runIn(directory, {"in.dat", "CON"}, "1\n"),
            dialogue + firstProgress + "\r\n\r\n" + firstCard.substr(1) + "\r\n" +
                secondCard.substr(1) + "\r\n\f\b \r" + thirdCard.substr(1) + "\r\n",
            "", 0);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"in.dat"});
}

TEST(Expansion, FullDiskIsReportedAtTheCloseOrOnceTheBufferFills) {
  TALVEN_SKIP_UNLESS_POSIX("/dev/full, a device Windows lacks");
  if (!fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  // 81 bytes a line: twelve lines stay in the 1,024-byte buffer until the
  // close, the thirteenth makes it overflow.
  const struct {
    int records;
    const char* tag;
  } cases[] = {{1, "CLOSE"}, {12, "CLOSE"}, {13, "WRITE"}, {30, "WRITE"}};
  for (const auto& entry : cases) {
    const TempDir directory;
    writeFile(directory.file("in.dat"), repeated(firstRecord, entry.records));
    const RunResult result = runIn(directory, {"in.dat", "/dev/full"}, "1\n");
    SCOPED_TRACE(std::to_string(entry.records) + " records");
    expectRun(result, dialogue + firstProgress + "\r\n",
              errorReport("6422", entry.tag, "/dev/full", "DISK FULL"), 1);
  }
}

// A generated input of many records through every branch of the encoders.
std::string largeInput(int records) {
  //                        stn    yr  mo  da  hr  ceil dir spd   tmp   tot  opq
  // clang-format off
  const std::string hot =    "14732" "80" "01" "01" "06" "   " "34" "250" "105" "  " "  ";
  const std::string sparse = "14732" "80" "01" "01" "07" "000" "  " "   " "   " "8 " "  ";
  // clang-format on
  const std::string variety[] = {firstRecord, secondRecord, thirdRecord, hot, sparse};
  std::string lines;
  lines.reserve(static_cast<std::size_t>(records) * 29);
  for (int index = 0; index < records; ++index) lines += variety[index % 5] + "\n";
  return lines;
}

// Only the start of the output: reading all of it would cost more than the run.
std::string firstBytes(const std::string& path, std::size_t count) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes(count, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

TEST(ExpansionMemory, ExpandingALargeFileAllocatesNothing) {
  ASSERT_TRUE(testing::allocationCounterIsLive())
      << "the counting allocation functions are not in use";
  constexpr int records = 200000;
  long allocations = -1;
  const TempDir directory;
  const std::string input = directory.file("large.dat");
  const std::string output = directory.file("large.cd144");
  writeFile(input, largeInput(records));

  const int keyboard = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int screen = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(keyboard, 0);
  ASSERT_GE(screen, 0);
  const char* const words[] = {input.c_str(), output.c_str()};
  {
    const testing::StopCapture capture;  // a stop must not end the test binary
    startRun(2, words, keyboard, screen, false);
    testing::AllocationCount count;
    try {
      runExpansion();
    } catch (const testing::StopCaught& stopped) {
      ADD_FAILURE() << "the run stopped: " << escapeBytes(stopped.report);
    }
    allocations = count.count();
    closeAllUnits();
  }
  ::close(keyboard);
  ::close(screen);

  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(std::filesystem::file_size(output), static_cast<std::uintmax_t>(records) * 81);
  EXPECT_EQ(escapeBytes(firstBytes(output, threeCards.size())), escapeBytes(threeCards));
}

}  // namespace
}  // namespace talven
