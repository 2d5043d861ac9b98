// talven-fill as its users run it: the summary, standard input, the
// options, and the files it refuses or cannot write, each such run ending
// with exit status 2 and every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check/observations.h"
#include "core/sha256.h"
#include "fill/fill_runner.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::at;
using testing::escapeBytes;
using testing::fileExists;
using testing::folderBytes;
using testing::observationLine;
using testing::readFile;
using testing::runFill;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Worked out from the bytes the test itself holds, so the summary's digests are checked against
// the real files and not against fixed texts.
std::string sha256Of(std::string_view bytes) {
  Sha256 sha;
  sha.add(bytes);
  return sha.finishAsHex();
}

// Hours 0-4 of 1989-06-01: a temperature missing at hour 1, a wind speed
// missing at hours 3 and 4, the last hour absent, a repeat.
const std::string smallFile = at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") +
                              at(1, 2, "10027 12 48 8 4") + at(1, 2, "10027 12 49 8 4") +
                              at(1, 3, "10027    50 8 4") + at(1, 5, "10027 12 50 8 4");

// The summary of a run on smallFile at threshold 0: names, digests and the page line vary, the
// rest is fixed and must be worked out again if smallFile changes. A direction valid in 5 of 2184
// hours shows as 0.2, and in 6, once hour 4 is filled, as 0.3; wind speed stays at 4 hours, 0.2.
// Among the stretches, the two of 25 hours or more in each column are the quarter's hours before
// and after the period.
std::string expectedSummary(const std::string& input, const std::string& output,
                            const std::string& inputName, const std::string& outputName = "out.dat",
                            const std::string& pageLine = "") {
  // The counts follow hour by hour: the two means are the temperatures of hour 1, from 45 and 48,
  // and of hour 4, from 50 and 50. Hour 4 also takes ceiling and total cover from hour 3 and its
  // direction from hours 3 and 5. The wind speed is missing at hours 3 and 4 in a row, so no rule
  // of isolated applies and it is the one stretch left for judgement.
  return "talven-fill " + std::string(talvenVersion) +
         "\r\n"
         "options: --station 14735 --fill isolated --threshold 0\r\n"
         "input " +
         inputName + ", SHA-256 " + sha256Of(input) +
         "\r\n"
         "output " +
         outputName + ", SHA-256 " + sha256Of(output) + "\r\nlog " + outputName + ".log.csv\r\n" +
         pageLine +
         "station 14735 (the station with the most records), 6 of 6 lines read\r\n"
         "period 1989-06-01 00 to 1989-06-01 05, 6 hours; the input's hours 0-23\r\n"
         "\r\n"
         "before substitution (the input, as talven-check judges it):\r\n"
         "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 0\r\n"
         "1989 Q2    2184    0.2    0.2    0.2    0.2    0.2    0.2    0.2      0  yes\r\n"
         "\r\n"
         "stretches of missing hours (of 1/2/3-6/7-24/25+ hours; a stretch counts in the "
         "quarter of its first hour):\r\n"
         "quarter  ceil       wdir       wspd       temp       total      opaque\r\n"
         "1989 Q2  1/0/0/0/2  1/0/0/0/2  0/1/0/0/2  2/0/0/0/2  1/0/0/0/2  1/0/0/0/2\r\n"
         "period   1/0/0/0/2  1/0/0/0/2  0/1/0/0/2  2/0/0/0/2  1/0/0/0/2  1/0/0/0/2\r\n"
         "\r\n"
         "after substitution (OUTPUT):\r\n"
         "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 0\r\n"
         "1989 Q2    2184    0.3    0.2    0.3    0.3    0.3    0.2    0.2      0  yes\r\n"
         "\r\n"
         "verdict before substitution: every quarter meets 0\r\n"
         "before substitution, no four consecutive quarters meet 0\r\n"
         "\r\n"
         "changes, a row of the log each:\r\n"
         "  impossible-date               0\r\n"
         "  blank-line                    0\r\n"
         "  other-station                 0\r\n"
         "  outside-period                0\r\n"
         "  hour-24                       0\r\n"
         "  hours-1-24                    0\r\n"
         "  repeat                        1\r\n"
         "  moved                         0\r\n"
         "  rewritten                     0\r\n"
         "  unreadable                    0\r\n"
         "  out-of-range                  0\r\n"
         "  absent                        1\r\n"
         "  mean                          2  (temperature 2)\r\n"
         "  calm                          0\r\n"
         "  shorter-arc                   1  (wind_direction 1)\r\n"
         "  persistence                   2  (ceiling 1, total_cover 1)\r\n"
         "  derived-by-expansion          1  (opaque_cover 1)\r\n"
         "changes not in the log:\r\n"
         "  line ends written as CR LF                          0\r\n"
         "  columns past 28 dropped                             0\r\n"
         "  short lines filled with blanks to 28 columns        0\r\n"
         "  final Ctrl-Z dropped                               no\r\n"
         "\r\n"
         "missing values left for judgement: 1 stretch\r\n"
         "  wind_speed, 2 hours: 1 stretch\r\n"
         "    wind_speed 1989-06-01 03 to 1989-06-01 04, 2 hours\r\n";
}

TEST(FillRun, TheSummaryNamesTheFilesAndCountsEveryChange) {
  TempDir dir;
  writeFile(dir.file("in.dat"), smallFile);
  const RunResult run = runFill(
      {"--threshold", "0", "--summary", "summary.txt", "in.dat", "out.dat"}, {}, dir.path());
  // Read back from the disk, so the digest in the summary is held against what was really written.
  // A matching digest says nothing about the content, which is why the records are compared as
  // well further down.
  const std::string output = readFile(dir.file("out.dat"));
  // A summary kept in a file names the command that makes the page of
  // OUTPUT after substitution.
  testing::expectRun(run,
                     expectedSummary(smallFile, output, "in.dat", "out.dat",
                                     "page: talven-check --threshold 0 --fill-log out.dat.log.csv "
                                     "--fill-summary summary.txt --html out.html out.dat\r\n"),
                     "", 0);
  EXPECT_EQ(readFile(dir.file("summary.txt")), run.standardOutput);
  // Hour 4 was absent and gets all its fields but two: the wind speed, as hour 3 lacks it too, and
  // the opaque cover, which is left for the expansion to derive. Of the two records of hour 2 the
  // first, with 48, stays, as both have six valid fields.
  EXPECT_EQ(output, at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 47 8 4") +
                        at(1, 2, "10027 12 48 8 4") + at(1, 3, "10027    50 8 4") +
                        at(1, 4, "10027    50 8  ") + at(1, 5, "10027 12 50 8 4"));
}

TEST(FillRun, StandardInputIsReadLikeAFile) {
  TempDir dir;
  const RunResult run = runFill({"--threshold", "0", "-", "out.dat"}, smallFile, dir.path());
  const std::string output = readFile(dir.file("out.dat"));
  testing::expectRun(run, expectedSummary(smallFile, output, "-"), "", 0);
  // Both runs write out.dat, so the second has a folder of its own. The summaries name their
  // inputs differently, - and in.dat, so the two runs are compared by OUTPUT and log.
  TempDir again;
  writeFile(again.file("in.dat"), smallFile);
  runFill({"--threshold", "0", "in.dat", "out.dat"}, {}, again.path());
  EXPECT_EQ(output, readFile(again.file("out.dat")));
  EXPECT_EQ(readFile(dir.file("out.dat.log.csv")), readFile(again.file("out.dat.log.csv")));
}

// The help is the fixture's, byte for byte; the version line is the
// program's and the build's.
TEST(FillRun, HelpAndVersionAnswerOnStandardOutput) {
  const std::string help = readFile(std::string(TALVEN_FIXTURES) + "/fill/help.txt");
  testing::expectRun(runFill({"--help"}), testing::messageLines(help), "", 0);
  // --version is answered before the other words are judged: neither the unknown --bogus nor the
  // -h behind it changes the answer or the status.
  testing::expectRun(runFill({"in.dat", "--version", "--bogus", "-h"}),
                     testing::messageLines("talven-fill " + std::string(talvenVersion) + "\n"), "",
                     0);
  if (testing::fillIsWindows()) return;
  // An answer that cannot be shown fails, with the reason.
  testing::RunOptions full = testing::fillRunOptions({"--help"});
  // /dev/full can be opened but refuses every write for want of space, so the failure shows only
  // when the answer is written out. A help text lost this way must end with 2 and not pass for an
  // answer.
  full.standardOutputFile = "/dev/full";
  testing::expectRun(testing::runProgram(full), "",
                     "talven-fill: standard output: No space left on device\n", 2);
}

TEST(FillRun, WrongOptionsAreRefusedWithTheReasonAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // Follows a missing INPUT, an unexpected word and a wrong --fill value; the other refusals in
  // the list explain themselves and stand without it.
  const std::string help = "Run talven-fill --help for the options.\n";
  const Case cases[] = {
      {{}, "talven-fill: INPUT is required\n" + help},
      {{"-"}, "talven-fill: OUTPUT is required when INPUT is standard input\n"},
      {{"in.dat", "out.dat", "more.dat"},
       "talven-fill: The following argument was not expected: more.dat\n" + help},
      {{"--fill", "all", "in.dat", "out.dat"},
       "talven-fill: --fill: 'all' is not isolated, short or none\n" + help},
      {{"--threshold", "x", "in.dat", "out.dat"},
       "talven-fill: --threshold: 'x' is not a number from 0 to 100\n"},
      {{"--threshold", "90.1234567", "in.dat", "out.dat"},
       "talven-fill: --threshold: '90.1234567' has more than 6 decimals, which the exact test on "
       "the counts does not take\n"},
      {{"--years", "1949-1950", "in.dat", "out.dat"},
       "talven-fill: --years: '1949-1950' is not two years from 1950 to 2049, such as 1986-1990\n"},
      {{"--station", "14735a", "in.dat", "out.dat"},
       "talven-fill: --station: '14735a' is not a station number from -9999 to 99999\n"},
      {{"in.dat", "-"}, "talven-fill: -: OUTPUT must name a file\n"},
      // A device has no folder for its log: no /dev/null.log.csv is made.
      {{"in.dat", "/dev/null"},
       "talven-fill: /dev/null: OUTPUT is no regular file: name the log with --log\n"},
  };
  for (const Case& c : cases) {
    // The size is tested first because the first two cases have fewer than two words, and words[1]
    // would then reach past the end.
    if (testing::fillIsWindows() && c.words.size() > 1 && c.words[1] == "/dev/null") continue;
    TempDir dir;
    writeFile(dir.file("in.dat"), smallFile);
    const RunResult run = runFill(c.words, {}, dir.path());
    EXPECT_EQ(run.exitStatus, 2) << c.message;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, testing::messageLines(c.message));
    // in.dat alone is in the folder: neither OUTPUT nor a log nor a temporary was left by the
    // refused run.
    EXPECT_EQ(folderBytes(dir.path()).size(), 1u) << c.message;
  }
}

TEST(FillRun, FilesItMayNotWriteAreRefusedBeforeAnythingIsRead) {
  struct Case {
    std::string what;
    std::vector<std::string> words;
    std::string message;
    bool systemsWords = false;  // the message ends in the system's reason
  };
  // Outputs are told apart as files and not by their names: the longer path, the symbolic link and
  // the hard link all lead to in.dat, and writing OUTPUT there would cost the user the input. Each
  // output is held against the other outputs in the same way, so ./out.dat is found to be out.dat.
  // Where several are refused, each gets its own line, as the last case shows.
  const Case cases[] = {
      {"OUTPUT is the input", {"in.dat", "in.dat"}, "talven-fill: in.dat: is an input file\n"},
      {"OUTPUT is the input by another path",
       {"in.dat", "./sub/../in.dat"},
       "talven-fill: ./sub/../in.dat: is an input file\n"},
      {"OUTPUT is a link to the input",
       {"in.dat", "link.dat"},
       "talven-fill: link.dat: is an input file\n"},
      {"OUTPUT is a hard link of the input",
       {"in.dat", "hard.dat"},
       "talven-fill: hard.dat: is an input file\n"},
      {"the log is the input",
       {"--log", "in.dat", "in.dat", "out.dat"},
       "talven-fill: in.dat: is an input file\n"},
      {"the log is OUTPUT",
       {"--log", "out.dat", "in.dat", "out.dat"},
       "talven-fill: out.dat: is another output file\n"},
      {"the summary file is the log",
       {"--summary", "./out.dat.log.csv", "in.dat", "out.dat"},
       "talven-fill: ./out.dat.log.csv: is another output file\n"},
      {"the input is missing",
       {"missing.dat", "out.dat"},
       "talven-fill: missing.dat: No such file or directory\n",
       true},
      {"the input is a folder", {"sub", "out.dat"}, "talven-fill: sub: is a folder\n"},
      {"OUTPUT is a folder", {"in.dat", "sub"}, "talven-fill: sub: Is a directory\n", true},
      {"OUTPUT's folder is missing",
       {"in.dat", "nowhere/out.dat"},
       "talven-fill: nowhere/out.dat: No such file or directory\n",
       true},
      {"OUTPUT is a full disk",
       {"--log", "out.dat.log.csv", "in.dat", "/dev/full"},
       "talven-fill: /dev/full: No space left on device\n",
       true},
      {"the log is a full disk",
       {"--log", "/dev/full", "in.dat", "out.dat"},
       "talven-fill: /dev/full: No space left on device\n",
       true},
      // Nothing of the summary is shown before the failure of its file.
      {"the summary file is a full disk",
       {"--summary", "/dev/full", "in.dat", "out.dat"},
       "talven-fill: /dev/full: No space left on device\n",
       true},
      {"every refused output is named",
       {"--log", "in.dat", "--summary", "./out.dat", "in.dat", "out.dat"},
       "talven-fill: in.dat: is an input file\n"
       "talven-fill: ./out.dat: is another output file\n"},
  };
  for (const Case& c : cases) {
    // The two skips search the wording of what, so rewording a case can change what runs on
    // Windows. "a link" finds the symbolic link alone: "a hard link" does not contain it, and that
    // case runs there too.
    if (testing::fillIsWindows() && c.what.find("a link") != std::string::npos) continue;
    if (testing::fillIsWindows() && c.what.find("full disk") != std::string::npos) continue;
    TempDir dir;
    writeFile(dir.file("in.dat"), smallFile);
    writeFile(dir.file("out.dat"), "an earlier OUTPUT\r\n");
    writeFile(dir.file("out.dat.log.csv"), "an earlier log\r\n");
    // Laid out for every case, whether it uses them or not. sub has to exist for ./sub/../in.dat
    // to lead anywhere, and link.dat names its target relative to its own folder. The snapshot is
    // taken after all of this, so it includes the earlier OUTPUT and log, which a refused run must
    // leave as they were.
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink("in.dat", dir.file("link.dat"));
    std::filesystem::create_hard_link(dir.file("in.dat"), dir.file("hard.dat"));
    const auto before = folderBytes(dir.path());
    const RunResult run = runFill(c.words, {}, dir.path());
    EXPECT_EQ(run.exitStatus, 2) << c.what;
    EXPECT_EQ(run.standardOutput, "") << c.what;
    const std::string shown = testing::messageLines(c.message);
    if (c.systemsWords) {
      // The system's reason can be worded differently from one platform to another, so the message
      // is compared up to the reason, and after it only the line end is checked.
      EXPECT_TRUE(run.standardError.starts_with(testing::messageBeforeReason(shown)))
          << c.what << ": " << run.standardError;
      EXPECT_TRUE(run.standardError.ends_with(testing::messageLines("\n"))) << c.what;
    } else {
      EXPECT_EQ(run.standardError, shown) << c.what;
    }
    EXPECT_EQ(folderBytes(dir.path()), before) << c.what;
  }
}

// talven-fill mends observations: a file of another kind, from a file or
// standard input, is refused with what to do, before anything is written.
TEST(FillRun, AFileOfAnotherKindIsRefusedWithTheRemedyAndNothingIsWritten) {
  const std::string card =
      "1473589010102035                        0     8 1                             5\r\n";
  const std::string archiveLine =
      "0227725300948462014010100004+41983-087900FM-12+020599999V0209999C000019999999N00160019"
      "9-01111-01441102661ADDAA106002031\n";
  std::string utf16;
  // The first record's 30 bytes, each followed by a zero byte, which is how little-endian UTF-16
  // writes plain ASCII. The braces build a string of two characters, so the zero is kept. One case
  // puts the mark FF FE in front; the other leaves nothing but these bytes to recognise the
  // encoding by.
  for (const char c : smallFile.substr(0, 30)) utf16 += std::string{c, '\0'};
  // NAME in a reason stands for the input's name, which the loop puts in. The gzip bytes are given
  // with their length, 8, since the zeros among them would end a C string early.
  const struct {
    std::string what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"cards", card + card,
       "holds CD144 card images, which talven-fill does not read: give it the observations the "
       "cards were made from"},
      {"UTF-16 with its mark", "\xFF\xFE" + utf16,
       "is UTF-16 text, two bytes a character, which talven-fill does not read: save it as plain "
       "text"},
      {"UTF-16 without", utf16,
       "is UTF-16 text, two bytes a character, which talven-fill does not read: save it as plain "
       "text"},
      {"gzip", std::string("\x1F\x8B\x08\0\0\0\0\0", 8),
       "is gzip-compressed, which talven-fill does not read: decompress it first (gzip -d "
       "NAME)"},
      {"archive lines", archiveLine + archiveLine,
       "holds lines of the integrated surface archive, which talven-fill does not read: read it "
       "with talven-import"},
  };
  for (const auto& c : cases) {
    for (const std::string name : {"in.dat", "-"}) {
      TempDir dir;
      writeFile(dir.file("in.dat"), c.bytes);
      const auto before = folderBytes(dir.path());
      const RunResult run =
          runFill({name, "out.dat"}, name == "-" ? c.bytes : std::string(), dir.path());
      std::string reason = c.reason;
      // The five characters are NAME and the blank before it. For a file the remedy then reads
      // gzip -d in.dat; standard input has no name to give, so both go and it reads gzip -d.
      if (const std::size_t at = reason.find(" NAME"); at != std::string::npos) {
        reason.replace(at, 5, name == "-" ? "" : " " + name);
      }
      testing::expectRun(run, "",
                         testing::messageLines("talven-fill: " + name + ": " + reason + "\n"), 2);
      EXPECT_EQ(folderBytes(dir.path()), before) << c.what << " " << name;
    }
  }
}

// A UTF-8 byte-order mark costs no record: it is logged and passed over,
// and the file mended as it would be without it.
TEST(FillRun, AByteOrderMarkIsPassedOverWithALogRow) {
  TempDir plain;
  writeFile(plain.file("in.dat"), smallFile);
  const RunResult without = runFill({"--threshold", "0", "in.dat", "out.dat"}, {}, plain.path());
  TempDir marked;
  writeFile(marked.file("in.dat"), "\xEF\xBB\xBF" + smallFile);
  const RunResult with = runFill({"--threshold", "0", "in.dat", "out.dat"}, {}, marked.path());
  EXPECT_EQ(with.exitStatus, without.exitStatus);
  EXPECT_EQ(readFile(marked.file("out.dat")), readFile(plain.file("out.dat")));
  std::string log = readFile(plain.file("out.dat.log.csv"));
  // The mark has the first row after the header, with line number 1. The rows behind it must equal
  // those of the run without a mark, so the mark may not shift the numbers of the lines.
  log.insert(testing::logHeader.size(), "1,,,,record,'\\xEF\\xBB\\xBF',,byte-order-mark\r\n");
  EXPECT_EQ(readFile(marked.file("out.dat.log.csv")), log);
  std::string summary = without.standardOutput;
  const std::string derived = "  derived-by-expansion          1  (opaque_cover 1)\r\n";
  // The mark's count is an extra row at the end of the changes. expectedSummary has no such row,
  // so it appears only when there is a mark to report.
  summary.insert(summary.find(derived) + derived.size(), "  byte-order-mark               1\r\n");
  const std::string digest = "input in.dat, SHA-256 ";
  // The input's digest covers the mark's three bytes, so its 64 hexadecimal digits are exchanged.
  // OUTPUT's digest stays, because the two mended files are the same.
  summary.replace(summary.find(digest) + digest.size(), 64, sha256Of("\xEF\xBB\xBF" + smallFile));
  EXPECT_EQ(with.standardOutput, summary);
}

TEST(FillRun, AnOutputOnTheFileStandardOutputGoesToIsRefused) {
  TempDir dir;
  writeFile(dir.file("in.dat"), smallFile);
  testing::RunOptions options = testing::fillRunOptions({"in.dat", "out.dat"}, {}, dir.path());
  // Standard output goes into the very file named as OUTPUT, so the summary and the mended records
  // would both claim out.dat.
  options.standardOutputFile = dir.file("out.dat");
  const RunResult run = testing::runProgram(options);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError,
            testing::messageLines("talven-fill: out.dat: is standard output's file\n"));
  // The file exists because the redirection made it, not the program; it is empty because the
  // refused run put neither records nor summary into it.
  EXPECT_EQ(readFile(dir.file("out.dat")), "");
  EXPECT_FALSE(fileExists(dir.file("out.dat.log.csv")));
}

TEST(FillRun, ASummaryThatCannotBeShownLeavesEveryFileAsItWas) {
  TempDir dir;
  writeFile(dir.file("in.dat"), smallFile);
  testing::RunOptions options = testing::fillRunOptions({"in.dat", "out.dat"}, {}, dir.path());
  // The pipe has no reader, so the run itself can be carried out and fails only when its summary
  // is to be shown.
  options.standardOutputClosedPipe = true;
  const RunResult run = testing::runProgram(options);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(run.standardError.starts_with(testing::messageBeforeReason(
      testing::messageLines("talven-fill: standard output: Broken pipe\n"))))
      << run.standardError;
  // Only in.dat remains. A user who cannot be told what was changed is not left with a mended file
  // either, nor with its log or a temporary.
  EXPECT_EQ(folderBytes(dir.path()).size(), 1u);
}

// The hour table does not fit in the memory the shell leaves: one message,
// the one that needs no memory to be written, and nothing is left.
TEST(FillRun, ARunOutOfMemoryIsOneMessageAndWritesNothing) {
  if (testing::fillIsWindows()) GTEST_SKIP() << "the shell's memory limit is a POSIX one";
  if (TALVEN_SANITIZED) GTEST_SKIP() << "the sanitizers reserve more memory than the limit";
  TempDir dir;
  writeFile(dir.file("in.dat"), smallFile);
  testing::RunOptions options = testing::fillRunOptions({}, {}, dir.path());
  // ulimit -v counts in units of 1024 bytes, so the program gets about 12 MB of address space. The
  // word after the script becomes $0 and the rest "$@", so exec puts the program in the shell's
  // place with its own arguments, and the exit status is the program's. The executable must be
  // copied in here, before options.executable is changed to /bin/sh below.
  options.arguments.insert(options.arguments.begin(),
                           {"-c", "ulimit -v 12000 && exec \"$0\" \"$@\"", options.executable});
  options.arguments.insert(options.arguments.end(), {"in.dat", "out.dat"});
  options.executable = "/bin/sh";
  testing::expectRun(testing::runProgram(options), "", "talven-fill: out of memory\n", 2);
  EXPECT_EQ(folderBytes(dir.path()).size(), 1u);
}

TEST(FillRun, AWrittenRunReplacesTheEarlierFilesAndLeavesNoTemporary) {
  TempDir dir;
  writeFile(dir.file("in.dat"), smallFile);
  writeFile(dir.file("out.dat"), "an earlier OUTPUT\r\n");
  // No --threshold is given, so the quarter fails the default of 90 and no field is filled. OUTPUT
  // and the log are written all the same, and the status is 1 and not 2.
  const RunResult run = runFill({"in.dat", "out.dat"}, {}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);  // a few hours of a quarter: far below 90
  const auto files = folderBytes(dir.path());
  // The input, OUTPUT and its log; a temporary left behind would make a fourth.
  EXPECT_EQ(files.size(), 3u);
  // A record with its CR LF takes 30 bytes. The first 90 are hours 0, 1 and the first record of
  // hour 2; bytes 90 to 119 are the repeat, left out; the next 30 are hour 3, and hour 5 begins at
  // 150. Between them stands hour 4, added with its 15 field columns blank, and the missing
  // temperature of hour 1 stays missing.
  EXPECT_EQ(files.at("out.dat"), smallFile.substr(0, 90) + smallFile.substr(120, 30) +
                                     at(1, 4, "               ") + smallFile.substr(150));
}

// Without OUTPUT, the mended file is the input's name with -filled before
// the extension of its last part, beside it, and its log beside that.
TEST(FillRun, WithoutOutputTheMendedFileIsNamedAfterTheInputBesideIt) {
  // The last dot of the last part counts, unless the part begins with it: five.tar.dat has the
  // extension .dat, .obs has none, and the dot in sub.d belongs to a folder. What stands before
  // the name is kept as it was typed, sub/../ included.
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {"five.dat", "five-filled.dat"},
      {"sub/five.dat", "sub/five-filled.dat"},
      {"five", "five-filled"},
      {"sub.d/five", "sub.d/five-filled"},
      {".obs", ".obs-filled"},
      {"five.tar.dat", "five.tar-filled.dat"},
      {"sub/../five.dat", "sub/../five-filled.dat"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_directory(dir.file("sub.d"));
    writeFile(dir.file(c.input), smallFile);
    const RunResult run = runFill({"--threshold", "0", c.input}, {}, dir.path());
    EXPECT_EQ(run.exitStatus, 0) << c.input << ": " << run.standardError;
    const std::string output = readFile(dir.file(c.output));
    // The name worked out for OUTPUT must also appear in the summary, on its own line and in the
    // log's name, in the same form as if the user had given it.
    EXPECT_EQ(run.standardOutput, expectedSummary(smallFile, output, c.input, c.output)) << c.input;
    EXPECT_TRUE(fileExists(dir.file(c.output + ".log.csv"))) << c.input;
    EXPECT_EQ(readFile(dir.file(c.input)), smallFile) << c.input;
  }
  // On Windows a backslash parts folders too: a folder's dot begins no
  // extension there either.
  if (testing::fillIsWindows()) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub.d"));
    writeFile(dir.file("sub.d/five"), smallFile);
    EXPECT_EQ(runFill({"--threshold", "0", "sub.d\\five"}, {}, dir.path()).exitStatus, 0);
    EXPECT_TRUE(fileExists(dir.file("sub.d/five-filled")));
  }
}

// The mended file and the file it was made of are both .dat files: the
// expansion of every .dat file of their folder makes the cards of each,
// beside it, and neither takes the other's place.
TEST(FillRun, ConvertAllExpandsTheMendedFileBesideTheFileItWasMadeOf) {
  TempDir dir;
  writeFile(dir.file("five.dat"), smallFile);
  ASSERT_EQ(runFill({"--threshold", "0", "five.dat"}, {}, dir.path()).exitStatus, 0);
  testing::RunOptions options;
  // convert-all is given the folder itself, so it finds both .dat files by their extension and is
  // told nothing of how one was made from the other.
  testing::startCommand(testing::companionUnderTest("convert-all"), {"."}, options.executable,
                        options.arguments);
  options.workingDirectory = dir.path();
  ASSERT_EQ(testing::runProgram(options).exitStatus, 0);
  for (const std::string name : {"five", "five-filled"}) {
    TempDir expanded;
    testing::RunOptions talven;
    // Each file is expanded again on its own as the measure for the cards convert-all made, which
    // must be the same byte for byte. The folder apart keeps cards.cd144 out of the count of files
    // below.
    testing::startCommand(testing::programUnderTest(), {dir.file(name + ".dat"), "cards.cd144"},
                          talven.executable, talven.arguments);
    talven.workingDirectory = expanded.path();
    talven.standardInput = "1\n";
    ASSERT_EQ(testing::runProgram(talven).exitStatus, 0) << name;
    EXPECT_EQ(readFile(dir.file(name + ".cd144")), readFile(expanded.file("cards.cd144"))) << name;
  }
  // five.dat, five-filled.dat, the log five-filled.dat.log.csv, and a .cd144 file for each .dat.
  // If the two sets of cards shared a name, or the log were expanded as well, the count would
  // differ.
  EXPECT_EQ(folderBytes(dir.path()).size(), 5u);
}

}  // namespace
}  // namespace talven
