// talven-fill with other stations' files (--from): each case a small input
// and its donors, OUTPUT and the log (with its source column) compared
// whole with the exit status; the refusals, each before anything is
// written; and the summary's account of what each donor gave.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sha256.h"
#include "fill/fill_runner.h"
#include "talven_version.h"

namespace talven {
namespace {

using testing::at;
using testing::escapeBytes;
using testing::fileExists;
using testing::folderBytes;
using testing::readFile;
using testing::runFill;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Runs talven-fill on inputs of a few hours in June 1989, all of station 14735, with donor files
// of other stations beside them in a fresh temporary folder. Donor lines are built by of() and
// input lines by the shared at() helper; most runs share one input with a two-hour temperature
// gap. The table of fills goes through fillWith(), which writes the files, runs the program and
// brings back what it left. The refusals and the summary set up their own folders, because they
// compare the folder before and after, or need digests of the exact bytes. Expected texts are
// written out whole, so any change of wording, order or spacing in the program's output shows up
// here.
constexpr std::string_view sourceHeader = "line,station,date,hour,field,was,now,rule,source\r\n";

// A line of `station` on 1989-06-DD at hour HH, its columns 14-28 given.
std::string of(int station, int day, int hour, std::string_view fields) {
  // A full line takes 30 characters and a closing NUL: 13 columns of station, date and hour, 15 of
  // fields, then CR LF. A longer text of fields would be cut at the buffer's end without notice
  // and lose its line end.
  char line[64];
  // Year and month are fixed as 8906, so a record of another month has to be spelled out by hand.
  // The precision in %.*s bounds the copy, since a string_view need not end in NUL. For example,
  // of(14736, 1, 2, "09031 10 51 6 3") gives "147368906010209031 10 51 6 3": ceiling 090,
  // direction 31, speed 10, temperature 51, total cover 6 and opaque cover 3.
  std::snprintf(line, sizeof line, "%05d8906%02d%02d%.*s\r\n", station, day, hour,
                static_cast<int>(fields.size()), fields.data());
  return line;
}

using Donors = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// What one run leaves, held as copies so that it outlives the temporary folder. The text "(none)"
// in output or log means that the file was not there, which an empty string could not tell from an
// empty file.
struct DonorRun {
  RunResult run;
  std::string output;
  std::string log;
};

// The options must not name INPUT or OUTPUT, which are appended here as the last two words. The
// vector is taken by value, so the appending leaves the caller's list as it was, and the cases can
// share one.
DonorRun fillWith(const std::string& input, const Donors& donors,
                  std::vector<std::string> options) {
  TempDir dir;
  writeFile(dir.file("in.dat"), input);
  // Each donor is written under the name its --from option gives, so the names in a case's donors
  // and in its options have to agree.
  for (const auto& [name, bytes] : donors) writeFile(dir.file(name), bytes);
  options.push_back("in.dat");
  options.push_back("out.dat");
  DonorRun result;
  // Files are named without a folder, and the folder is passed apart, so that names in messages
  // and logs are short and the same on every run.
  result.run = runFill(options, {}, dir.path());
  result.output = fileExists(dir.file("out.dat")) ? readFile(dir.file("out.dat")) : "(none)";
  result.log =
      fileExists(dir.file("out.dat.log.csv")) ? readFile(dir.file("out.dat.log.csv")) : "(none)";
  return result;
}

// Hours 0-3: the temperature missing at hours 1 and 2, two hours in a row,
// which the objective fill leaves.
const std::string twoHourGap = at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") +
                               at(1, 2, "10027 12    8 4") + at(1, 3, "10027 12 48 8 4");
// The temperatures 50 and 51 come from donors, not from the neighbours 45 and 48, so a value
// worked out from the input itself could not pass for a donor's.
const std::string gapFilled = at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 50 8 4") +
                              at(1, 2, "10027 12 51 8 4") + at(1, 3, "10027 12 48 8 4");

// One row of the table: what is given, then what must come back. A new row needs input that meets
// its threshold, or it will show nothing filled, whatever its donors hold.
struct DonorCase {
  std::string_view name;
  std::string input;
  Donors donors;
  std::vector<std::string> options;
  std::string output;
  // Empty when nothing was changed; the log is then still expected, with its header alone. A row
  // for an hour that the input lacks starts with an empty line number, and a row that no donor
  // gave ends with an empty source.
  std::string rows;  // the log's after its header
  // 0 where the quarters meet the threshold, 1 where one falls short of it.
  int status;
};

// Donors are asked hour by hour and group by group, in the order of the --from options. With two
// donors, the first has no temperature at hour 1, so the second gives 50; at hour 2 the first has
// 51, and the second's 60 is never used. A group is taken whole or not at all: a wind of direction
// 00 with speed 10, or 31 with speed 0, is passed over, while 00 with speed 0 is a calm and is
// taken. The objective rules go first: a temperature missing for one hour between 45 and 48
// becomes their mean, 47, not the donor's 50.
TEST(FillDonors, EachGroupComesFromTheFirstDonorHoldingItWhole) {
  // The threshold is 0 because three or four hours are about 0.2 % of a quarter. The case without
  // the option shows the other side: the same gap and a donor that could fill it, yet nothing is
  // filled and the status is 1.
  const std::vector<std::string> both = {"--threshold", "0",      "--from",
                                         "d1.dat",      "--from", "d2.dat"};
  const std::vector<std::string> one = {"--threshold", "0", "--from", "d1.dat"};
  // clang-format off
  const DonorCase cases[] = {
      {"a donor with the hours",
       twoHourGap,
       {{"d1.dat", of(14736, 1, 1, "09031 10 50 6 3") + of(14736, 1, 2, "09031 10 51 6 3")}},
       one, gapFilled,
       "2,14735,1989-06-01,01,temperature,'   ',' 50',from-station,14736\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' 51',from-station,14736\r\n",
       0},
      {"a donor without one of the hours",
       twoHourGap,
       {{"d1.dat", of(14736, 1, 1, "09031 10 50 6 3") + of(14736, 1, 3, "09031 10 51 6 3")}},
       one,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 50 8 4") + at(1, 2, "10027 12    8 4") +
       at(1, 3, "10027 12 48 8 4"),
       "2,14735,1989-06-01,01,temperature,'   ',' 50',from-station,14736\r\n",
       0},
      {"two donors in order: the second only where the first lacks the group",
       twoHourGap,
       {{"d1.dat", of(14736, 1, 1, "09031 10    6 3") + of(14736, 1, 2, "09031 10 51 6 3")},
        {"d2.dat", of(14737, 1, 1, "09031 10 50 6 3") + of(14737, 1, 2, "09031 10 60 6 3")}},
       both, gapFilled,
       "2,14735,1989-06-01,01,temperature,'   ',' 50',from-station,14737\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' 51',from-station,14736\r\n",
       0},
      {"--fill none: the donors alone, in the quarters that meet the threshold",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12    8 4") + at(1, 2, "10027 12 48 8 4"),
       {{"d1.dat", of(14736, 1, 1, "09031 10 50 6 3")}},
       {"--threshold", "0", "--fill", "none", "--from", "d1.dat"},
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027 12 50 8 4") + at(1, 2, "10027 12 48 8 4"),
       "2,14735,1989-06-01,01,temperature,'   ',' 50',from-station,14736\r\n",
       0},
      {"a quarter below the threshold before substitution: nothing filled",
       twoHourGap,
       {{"d1.dat", of(14736, 1, 1, "09031 10 50 6 3") + of(14736, 1, 2, "09031 10 51 6 3")}},
       {"--from", "d1.dat"}, twoHourGap, "", 1},
      {"--from-fields wind: a wind taken whole, its direction with its speed",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10027    " "   8 4") + at(1, 2, "10027       8 4") +
       at(1, 3, "10027 12 48 8 4"),
       {{"d1.dat", of(14736, 1, 1, "09031 10 50 6 3") + of(14736, 1, 2, "09032 11 51 6 3")}},
       {"--threshold", "0", "--from", "d1.dat", "--from-fields", "wind"},
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10031 10    8 4") + at(1, 2, "10032 11    8 4") +
       at(1, 3, "10027 12 48 8 4"),
       "2,14735,1989-06-01,01,wind_direction,'27','31',from-station,14736\r\n"
       "2,14735,1989-06-01,01,wind_speed,'   ',' 10',from-station,14736\r\n"
       "3,14735,1989-06-01,02,wind_direction,'27','32',from-station,14736\r\n"
       "3,14735,1989-06-01,02,wind_speed,'   ',' 11',from-station,14736\r\n",
       0},
      {"a donor's wind of direction 00 and a speed, or a direction and speed 0, is no wind",
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "100      45 8 4") + at(1, 2, "100      45 8 4") +
       at(1, 3, "10027 12 48 8 4"),
       {{"d1.dat", of(14736, 1, 1, "09000 10 50 6 3") + of(14736, 1, 2, "09031  0 51 6 3")},
        {"d2.dat", of(14737, 1, 1, "09000  0 50 6 3") + of(14737, 1, 2, "09033  7 51 6 3")}},
       both,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10000  0 45 8 4") + at(1, 2, "10033  7 45 8 4") +
       at(1, 3, "10027 12 48 8 4"),
       "2,14735,1989-06-01,01,wind_direction,'  ','00',from-station,14737\r\n"
       "2,14735,1989-06-01,01,wind_speed,'   ','  0',from-station,14737\r\n"
       "3,14735,1989-06-01,02,wind_direction,'  ','33',from-station,14737\r\n"
       "3,14735,1989-06-01,02,wind_speed,'   ','  7',from-station,14737\r\n",
       0},
      {"a sky: ceiling and total cover together, the opaque cover left to the expansion",
       at(1, 0, "   27 12 45   4") + at(1, 1, "   27 12 45    ") + at(1, 2, "   27 12 45   5"),
       {{"d1.dat", of(14736, 1, 1, "05031 10 50 6 3")}},
       one,
       at(1, 0, "   27 12 45   4") + at(1, 1, "05027 12 45 6  ") + at(1, 2, "   27 12 45   5"),
       "2,14735,1989-06-01,01,ceiling,'   ','050',from-station,14736\r\n"
       "2,14735,1989-06-01,01,total_cover,'  ',' 6',from-station,14736\r\n"
       "2,14735,1989-06-01,01,opaque_cover,'  ','  ',derived-by-expansion,\r\n",
       0},
      {"an absent hour: the objective rules first, the donor for what they leave",
       at(1, 0, "10027 12 45 8 4") + at(1, 2, "10027    48 8 4") + at(1, 3, "10027 12 48 8 4"),
       {{"d1.dat", of(14736, 1, 1, "09031 10 50 6 3") + of(14736, 1, 2, "09031 10 51 6 3")}},
       one,
       at(1, 0, "10027 12 45 8 4") + at(1, 1, "10031 10 47 8  ") + at(1, 2, "10031 10 48 8 4") +
       at(1, 3, "10027 12 48 8 4"),
       ",14735,1989-06-01,01,record,,'147358906010110031 10 47 8  ',absent,\r\n"
       ",14735,1989-06-01,01,ceiling,'   ','100',persistence,\r\n"
       ",14735,1989-06-01,01,wind_direction,'  ','31',from-station,14736\r\n"
       ",14735,1989-06-01,01,wind_speed,'   ',' 10',from-station,14736\r\n"
       ",14735,1989-06-01,01,temperature,'   ',' 47',mean,\r\n"
       ",14735,1989-06-01,01,total_cover,'  ',' 8',persistence,\r\n"
       ",14735,1989-06-01,01,opaque_cover,'  ','  ',derived-by-expansion,\r\n"
       "2,14735,1989-06-01,02,wind_direction,'27','31',from-station,14736\r\n"
       "2,14735,1989-06-01,02,wind_speed,'   ',' 10',from-station,14736\r\n",
       0},
      {"a donor's station by the majority rule, a stray record of another first",
       twoHourGap,
       {{"d1.dat", of(14999, 1, 1, "09031 10 60 6 3") + of(14736, 1, 1, "09031 10 50 6 3") +
                   of(14736, 1, 2, "09031 10 51 6 3")}},
       one, gapFilled,
       "2,14735,1989-06-01,01,temperature,'   ',' 50',from-station,14736\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' 51',from-station,14736\r\n",
       0},
      {"a donor of hours 1-24 and repeats, read as talven-fill reads its input",
       twoHourGap,
       {{"d1.dat", of(14736, 1, 2, "09031 10    6 3") + of(14736, 1, 2, "09031 10 50 6 3") +
                   of(14736, 1, 3, "09031 10 51 6 3") + of(14736, 1, 24, "09031 10 51 6 3")}},
       one, gapFilled,
       "2,14735,1989-06-01,01,temperature,'   ',' 50',from-station,14736\r\n"
       "3,14735,1989-06-01,02,temperature,'   ',' 51',from-station,14736\r\n",
       0},
  };
  // clang-format on
  for (const DonorCase& c : cases) {
    const DonorRun run = fillWith(c.input, c.donors, c.options);
    EXPECT_EQ(run.run.exitStatus, c.status) << c.name << "\n" << run.run.standardError;
    // Holds for status 1 as well: falling short of the threshold is a result, not an error, and
    // puts nothing on standard error.
    EXPECT_EQ(run.run.standardError, "") << c.name;
    EXPECT_EQ(run.output, c.output) << c.name << "\n" << escapeBytes(run.output);
    EXPECT_EQ(run.log, std::string(sourceHeader) + c.rows) << c.name << "\n"
                                                           << escapeBytes(run.log);
  }
}

// One unfit donor stops the whole run, even after a good one: in the first case d1.dat could
// serve, but same.dat behind it is of INPUT's station. Every case runs in a folder with the same
// files, so the cases differ only in their options.
TEST(FillDonors, ADonorThatCannotServeIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string_view name;
    std::vector<std::string> words;
    std::string message;
    // Set where the message ends in the system's own reason for a failed open, whose wording is
    // not the program's. Such a message is compared only up to that reason.
    bool systemsWords = false;
  };
  const Case cases[] = {
      {"a donor of INPUT's station",
       {"--from", "d1.dat", "--from", "same.dat"},
       "talven-fill: same.dat: is of station 14735, INPUT's own: a donor must be another "
       "station's file\n"},
      {"a donor with no hour in the period",
       {"--from", "july.dat"},
       "talven-fill: july.dat: station 14736 holds no hour of the period, 1989-06-01 00 to "
       "1989-06-01 03\n"},
      {"a donor with no record",
       {"--from", "empty.dat"},
       "talven-fill: empty.dat: holds no record of any station\n"},
      {"a donor that is OUTPUT", {"--from", "out.dat"}, "talven-fill: out.dat: is an input file\n"},
      {"a donor that is missing",
       {"--from", "none.dat"},
       "talven-fill: none.dat: No such file or directory\n",
       true},
      {"a donor of cards",
       {"--from", "cards.dat"},
       "talven-fill: cards.dat: holds CD144 card images, which talven-fill does not read: give "
       "it the observations the cards were made from\n"},
      {"standard input as a donor",
       {"--from", "-"},
       "talven-fill: --from: -: a donor must name a file\n"},
      {"--from-fields without a donor",
       {"--from-fields", "wind"},
       "talven-fill: --from-fields: no --from names a donor\n"},
      {"--from-fields naming a group twice",
       {"--from", "d1.dat", "--from-fields", "wind,sky,wind"},
       "talven-fill: --from-fields: 'wind,sky,wind' is not a list of wind, temperature and sky\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.file("in.dat"), twoHourGap);
    writeFile(dir.file("d1.dat"), of(14736, 1, 1, "09031 10 50 6 3"));
    writeFile(dir.file("same.dat"), of(14735, 1, 1, "09031 10 50 6 3"));
    // The hour is in July, while the input covers only hours 0 to 3 of 1 June, so the donor has a
    // station of its own but no hour to give.
    writeFile(dir.file("july.dat"), "14736890701010903110 50 6 3\r\n");
    writeFile(dir.file("empty.dat"), "");
    writeFile(
        dir.file("cards.dat"),
        "1473589010102035                        0     8 1                             5\r\n");
    // OUTPUT exists beforehand, so a run that emptied or replaced it before refusing would be
    // caught by the folder comparison. It also gives the case that names OUTPUT as a donor a real
    // file to find.
    writeFile(dir.file("out.dat"), "an earlier OUTPUT\r\n");
    // Taken after the last file is written and before the run; a file written later than this
    // would look like the program's work.
    const auto before = folderBytes(dir.path());
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), {"--threshold", "0"});
    words.push_back("in.dat");
    words.push_back("out.dat");
    const RunResult run = runFill(words, {}, dir.path());
    // Status 2 marks a refusal, apart from the 1 of a quarter below the threshold.
    EXPECT_EQ(run.exitStatus, 2) << c.name;
    EXPECT_EQ(run.standardOutput, "") << c.name;
    const std::string shown = testing::messageLines(c.message);
    if (c.systemsWords) {
      EXPECT_TRUE(run.standardError.starts_with(testing::messageBeforeReason(shown)))
          << c.name << ": " << run.standardError;
    } else {
      EXPECT_EQ(run.standardError, shown) << c.name;
    }
    // Covers the whole folder, so a new log or a leftover temporary file fails the case as surely
    // as a changed OUTPUT.
    EXPECT_EQ(folderBytes(dir.path()), before) << c.name;
  }
}

// Lets the expected summary carry digests of the very bytes the test wrote. It uses the project's
// own Sha256, so it shows that the right bytes were digested, not that the digest algorithm is
// right.
std::string sha256Of(std::string_view bytes) {
  Sha256 sha;
  sha.add(bytes);
  return sha.finishAsHex();
}

// The summary names each donor with its digest and what it gave, and the
// figures before substitution stay the input's.
TEST(FillDonors, TheSummaryNamesEachDonorAndWhatItGave) {
  TempDir dir;
  writeFile(dir.file("in.dat"), twoHourGap);
  // The three donors each show a different account: the first lacks the temperature at hour 1 and
  // gives only hour 2, the second holds hour 1 and gives it, and the third gives nothing.
  const std::string first = of(14736, 1, 1, "09031 10    6 3") + of(14736, 1, 2, "09031 10 51 6 3");
  const std::string second = of(14737, 1, 1, "09031 10 50 6 3");
  // Hour 0 is complete in the input, so this donor has nothing to add. It is still accepted,
  // because the hour lies in the period, and the summary says "gave no hour" rather than leaving
  // it out.
  const std::string third = of(14738, 1, 0, "09031 10 50 6 3");
  writeFile(dir.file("d1.dat"), first);
  writeFile(dir.file("d2.dat"), second);
  writeFile(dir.file("d3.dat"), third);
  // The groups are given as temperature,wind, but the summary's options line is expected to show
  // wind,temperature: the program prints them in its own order, not the user's.
  const RunResult run =
      runFill({"--threshold", "0", "--from", "d1.dat", "--from", "d2.dat", "--from", "d3.dat",
               "--from-fields", "temperature,wind", "in.dat", "out.dat"},
              {}, dir.path());
  const std::string output = readFile(dir.file("out.dat"));
  // Checked before the digest of these bytes goes into the expected summary, so that a wrong
  // OUTPUT is reported as such and not only as a digest that differs.
  EXPECT_EQ(output, gapFilled);
  // The percentages are of the quarter's 2184 hours, 91 days of 24. Temperature is present in 2 of
  // them before substitution, 0.09 % and shown as 0.1, and in 4 after it, 0.18 % and shown as 0.2.
  // In the stretches, every field has two of 25 hours or more, the parts of the quarter before and
  // after the four hours; temperature has one more, of 2 hours, which is the gap the donors fill.
  // The two from-station changes match the one hour given by each of the first two donors.
  const std::string expected =
      "talven-fill " + std::string(talvenVersion) +
      "\r\n"
      "options: --station 14735 --fill isolated --threshold 0 --from d1.dat --from d2.dat "
      "--from d3.dat --from-fields wind,temperature\r\n"
      "input in.dat, SHA-256 " +
      sha256Of(twoHourGap) + "\r\noutput out.dat, SHA-256 " + sha256Of(output) +
      "\r\n"
      "log out.dat.log.csv\r\n"
      "station 14735 (the station with the most records), 4 of 4 lines read\r\n"
      "period 1989-06-01 00 to 1989-06-01 03, 4 hours; the input's hours 0-23\r\n"
      "\r\n"
      "before substitution (the input, as talven-check judges it):\r\n"
      "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 0\r\n"
      "1989 Q2    2184    0.2    0.2    0.1    0.2    0.2    0.2    0.2      0  yes\r\n"
      "\r\n"
      "stretches of missing hours (of 1/2/3-6/7-24/25+ hours; a stretch counts in the quarter "
      "of its first hour):\r\n"
      "quarter  ceil       wdir       wspd       temp       total      opaque\r\n"
      "1989 Q2  0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/1/0/0/2  0/0/0/0/2  0/0/0/0/2\r\n"
      "period   0/0/0/0/2  0/0/0/0/2  0/0/0/0/2  0/1/0/0/2  0/0/0/0/2  0/0/0/0/2\r\n"
      "\r\n"
      "after substitution (OUTPUT):\r\n"
      "quarter   hours   wdir   wspd   temp   ceil  cloud   stab  joint   calm  meets 0\r\n"
      "1989 Q2    2184    0.2    0.2    0.2    0.2    0.2    0.2    0.2      0  yes\r\n"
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
      "  repeat                        0\r\n"
      "  moved                         0\r\n"
      "  rewritten                     0\r\n"
      "  unreadable                    0\r\n"
      "  out-of-range                  0\r\n"
      "  absent                        0\r\n"
      "  mean                          0\r\n"
      "  calm                          0\r\n"
      "  shorter-arc                   0\r\n"
      "  persistence                   0\r\n"
      "  derived-by-expansion          0\r\n"
      "  from-station                  2  (temperature 2)\r\n"
      "changes not in the log:\r\n"
      "  line ends written as CR LF                          0\r\n"
      "  columns past 28 dropped                             0\r\n"
      "  short lines filled with blanks to 28 columns        0\r\n"
      "  final Ctrl-Z dropped                               no\r\n"
      "\r\n"
      "substitution from other stations (--from), a judgement the user made and must "
      "justify:\r\n"
      "  donor 1: d1.dat, SHA-256 " +
      sha256Of(first) +
      "\r\n"
      "    station 14736 (the station with the most records), 2 of 2 lines read, 2 hours of the "
      "period; its hours 0-23\r\n"
      "    gave 1 hour: wind 0, temperature 1, sky 0\r\n"
      "    1989-06-01 02, 1 hour: temperature\r\n"
      "  donor 2: d2.dat, SHA-256 " +
      sha256Of(second) +
      "\r\n"
      "    station 14737 (the station with the most records), 1 of 1 lines read, 1 hour of the "
      "period; its hours 0-23\r\n"
      "    gave 1 hour: wind 0, temperature 1, sky 0\r\n"
      "    1989-06-01 01, 1 hour: temperature\r\n"
      "  donor 3: d3.dat, SHA-256 " +
      sha256Of(third) +
      "\r\n"
      "    station 14738 (the station with the most records), 1 of 1 lines read, 1 hour of the "
      "period; its hours 0-23\r\n"
      "    gave no hour\r\n"
      "\r\n"
      "missing values left for judgement: none\r\n";
  testing::expectRun(run, expected, "", 0);
}

}  // namespace
}  // namespace talven
