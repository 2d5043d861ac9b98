// The wind rose and the joint frequency table, held against a count of
// their own: files of random winds (blank, calm, above 36, not numbers,
// the halves of a calm alone, overpunched card speeds) with gaps, repeated
// hours and another station's records, as observations and as cards, for
// 12 and 36 sectors; the table's bytes, the rose's figures, the page's copy
// of both; and the note on a card's overpunched speed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "check/check_runner.h"
#include "check/observations.h"
#include "support/card_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;
using testing::readFile;
using testing::runCheck;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr int fileStation = 14735;

// One line of a generated file: its hour and the wind as written.
struct WindLine {
  int station = fileStation;
  int year = 0, month = 0, day = 0, hour = 0;
  std::string direction;  // two columns
  std::string speed;      // three columns of an observation, two of a card
};

// A number as a card reader or the rules read right-aligned digits:
// leading blanks, then digits to the end; none for anything else.
std::optional<int> plainNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  int value = 0;
  for (std::size_t at = first; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  return value;
}

std::optional<int> cardSpeed(const std::string& code) {
  const std::string letters = "}JKLMNOPQR";
  const std::size_t letter = letters.find(code[0]);
  if (letter != std::string::npos && code[1] >= '0' && code[1] <= '9') {
    return 100 + 10 * static_cast<int>(letter) + (code[1] - '0');
  }
  return plainNumber(code);
}

// The rose counted here, by the definitions alone.
struct ReferenceRose {
  std::map<std::pair<int, int>, long> cells;  // (direction 1-36, class) -> hours
  long calms = 0;
  std::array<long, 4> leftOut{};  // missing, above 36, 00 with speed, 0 with direction

  long counted() const {
    long hours = calms;
    for (const auto& [cell, count] : cells) hours += count;
    return hours;
  }
};

int speedClass(int speed) {
  if (speed <= 3) return 0;
  if (speed <= 6) return 1;
  if (speed <= 10) return 2;
  if (speed <= 16) return 3;
  if (speed <= 21) return 4;
  return 5;
}

// Every first record of the file's station at its hour, in the years given.
ReferenceRose referenceRose(const std::vector<WindLine>& lines, bool cards, int firstYear = 0,
                            int lastYear = 9999) {
  ReferenceRose rose;
  std::set<std::array<int, 4>> seen;
  for (const WindLine& line : lines) {
    if (line.station != fileStation) continue;
    if (!seen.insert({line.year, line.month, line.day, line.hour}).second) continue;
    if (line.year < firstYear || line.year > lastYear) continue;
    const std::optional<int> direction = plainNumber(line.direction);
    const std::optional<int> speed = cards ? cardSpeed(line.speed) : plainNumber(line.speed);
    const bool directionValid = direction && *direction <= 36;
    const bool speedValid = speed && *speed <= 199;
    if (!directionValid || !speedValid) {
      ++rose.leftOut[direction && *direction > 36 ? 1 : 0];
    } else if (*direction == 0 && *speed == 0) {
      ++rose.calms;
    } else if (*direction == 0) {
      ++rose.leftOut[2];
    } else if (*speed == 0) {
      ++rose.leftOut[3];
    } else {
      ++rose.cells[{*direction, speedClass(*speed)}];
    }
  }
  return rose;
}

std::string percent(long hours, long of) {
  const long tenths = of == 0 ? 0 : (2000 * hours + of) / (2 * of);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

constexpr std::array<const char*, 6> classNames{"1-3", "4-6", "7-10", "11-16", "17-21", "22+"};

// The hours of a sector (its centre in degrees) and class.
long sectorHours(const ReferenceRose& rose, int sectors, int centre, int speed) {
  const int width = 360 / sectors;
  long hours = 0;
  for (const auto& [cell, count] : rose.cells) {
    const int sector = (cell.first * 10 + width / 2) % 360 / width;
    const int sectorCentre = sector == 0 ? 360 : sector * width;
    if (sectorCentre == centre && cell.second == speed) hours += count;
  }
  return hours;
}

std::string referenceCsv(const ReferenceRose& rose, int sectors) {
  std::string csv = "sector,speed_class,hours,percent\r\n";
  for (int sector = 0; sector < sectors; ++sector) {
    const int centre = sector == 0 ? 360 : sector * 360 / sectors;
    for (int speed = 0; speed < 6; ++speed) {
      const long hours = sectorHours(rose, sectors, centre, speed);
      csv += std::to_string(centre) + "," + classNames[static_cast<std::size_t>(speed)] + "," +
             std::to_string(hours) + "," + percent(hours, rose.counted()) + "\r\n";
    }
  }
  csv += "calm,," + std::to_string(rose.calms) + "," + percent(rose.calms, rose.counted()) + "\r\n";
  return csv;
}

// The titles of the rose's bar parts, as the reference gives them.
std::multiset<std::string> referenceTitles(const ReferenceRose& rose, int sectors) {
  std::multiset<std::string> titles;
  for (int sector = 0; sector < sectors; ++sector) {
    const int centre = sector == 0 ? 360 : sector * 360 / sectors;
    for (int speed = 0; speed < 6; ++speed) {
      const long hours = sectorHours(rose, sectors, centre, speed);
      if (hours == 0) continue;
      titles.insert(std::to_string(centre) + ", " + classNames[static_cast<std::size_t>(speed)] +
                    " kt: " + std::to_string(hours) + (hours == 1 ? " hour, " : " hours, ") +
                    percent(hours, rose.counted()) + " %");
    }
  }
  return titles;
}

// The titles of the paths of an SVG text, each up to its "</title></path>".
std::multiset<std::string> pathTitles(const std::string& svg) {
  std::multiset<std::string> titles;
  for (std::size_t at = svg.find("<path "); at != std::string::npos;
       at = svg.find("<path ", at + 1)) {
    const std::size_t start = svg.find("<title>", at) + 7;
    titles.insert(svg.substr(start, svg.find("</title></path>", start) - start));
  }
  return titles;
}

std::string pickDirection(std::mt19937& random) {
  const int roll = static_cast<int>(random() % 100);
  if (roll < 3) return "  ";
  if (roll < 10) return "00";
  if (roll < 12) return std::to_string(37 + random() % 3);
  if (roll < 13) return "A5";
  char text[3];
  const unsigned direction = 1 + random() % 36;
  std::snprintf(text, sizeof text, roll < 20 ? "%2u" : "%02u", direction);
  return text;
}

std::string pickObservationSpeed(std::mt19937& random) {
  const int roll = static_cast<int>(random() % 100);
  if (roll < 3) return "   ";
  if (roll < 12) return "  0";
  if (roll < 13) return std::to_string(100 + random() % 60);
  if (roll < 14) return "250";
  char text[4];
  std::snprintf(text, sizeof text, "%3u", static_cast<unsigned>(1 + random() % 40));
  return text;
}

std::string pickCardSpeed(std::mt19937& random) {
  const int roll = static_cast<int>(random() % 100);
  if (roll < 3) return "  ";
  if (roll < 12) return " 0";
  if (roll < 14) return std::string(1, "}JKLMNOPQR"[random() % 10]) + "5";
  if (roll < 15) return "AB";
  char text[3];
  std::snprintf(text, sizeof text, "%2u", static_cast<unsigned>(1 + random() % 40));
  return text;
}

// Hours of a year and a half and more, with gaps, repeated hours (another
// wind, which must not count) and runs of another station's records.
std::vector<WindLine> randomWinds(unsigned seed, bool cards) {
  std::mt19937 random(seed);
  std::vector<WindLine> lines;
  const auto pickSpeed = [&] {
    return cards ? pickCardSpeed(random) : pickObservationSpeed(random);
  };
  for (auto day = testing::dayOf(1988, 7, 1); day < testing::dayOf(1990, 3, 1);
       day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    for (int hour = 0; hour < 24; ++hour) {
      WindLine line;
      line.year = static_cast<int>(date.year());
      line.month = static_cast<int>(static_cast<unsigned>(date.month()));
      line.day = static_cast<int>(static_cast<unsigned>(date.day()));
      line.hour = hour;
      if (random() % 100 < 5) continue;
      line.direction = pickDirection(random);
      line.speed = pickSpeed();
      lines.push_back(line);
      if (random() % 100 < 2) {
        WindLine repeat = line;
        repeat.direction = pickDirection(random);
        repeat.speed = pickSpeed();
        lines.push_back(repeat);
      }
      if (random() % 100 < 1) {
        WindLine other = line;
        other.station = 23174;
        other.direction = pickDirection(random);
        lines.push_back(other);
      }
    }
  }
  return lines;
}

std::string dateColumns(const WindLine& line) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d%02d%02d%02d%02d", line.station, line.year % 100,
                line.month, line.day, line.hour);
  return text;
}

std::string fileOf(const std::vector<WindLine>& lines, bool cards) {
  std::string text;
  for (const WindLine& line : lines) {
    text += cards ? testing::cardLine(dateColumns(line), "100", line.direction, line.speed, " 45",
                                      '8', '4')
                  : dateColumns(line) + "100" + line.direction + line.speed + " 45 8 4";
    text += "\r\n";
  }
  return text;
}

struct Case {
  bool cards;
  int sectors;
  unsigned seed;
};

// Named by its fields: GoogleTest would otherwise print its bytes, the
// padding after `cards` among them, which nothing sets.
void PrintTo(const Case& c, std::ostream* out) {
  *out << (c.cards ? "cards" : "observations") << ", " << c.sectors << " sectors, seed " << c.seed;
}

class WindRoseCount : public ::testing::TestWithParam<Case> {};

// The table's bytes are the reference's; the rose's bars carry the same
// figures, its centre the calms, and under it the hours left out; the page
// holds the same rose and the table's rows.
TEST_P(WindRoseCount, TheRoseAndTheTableEqualAnIndependentCount) {
  const Case& given = GetParam();
  TempDir dir;
  const std::vector<WindLine> lines = randomWinds(given.seed, given.cards);
  writeFile(dir.file("winds.dat"), fileOf(lines, given.cards));
  const std::string sectors = std::to_string(given.sectors);
  const RunResult run = runCheck({"--sectors", sectors, "--frequency", "winds.csv", "--wind-rose",
                                  "winds.svg", "--html", "winds.html", "winds.dat"},
                                 {}, dir.path());
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 1) << escapeBytes(run.standardOutput.substr(0, 600));
  const ReferenceRose rose = referenceRose(lines, given.cards);
  ASSERT_GT(rose.counted(), 10000);
  EXPECT_EQ(readFile(dir.file("winds.csv")), referenceCsv(rose, given.sectors));

  const std::string svg = readFile(dir.file("winds.svg"));
  EXPECT_EQ(pathTitles(svg), referenceTitles(rose, given.sectors));
  EXPECT_NE(svg.find("<title>calm: " + std::to_string(rose.calms) + " hours, " +
                     percent(rose.calms, rose.counted()) + " %</title>"),
            std::string::npos);
  const auto leftOut = [&](const std::string& reason, long hours) {
    return svg.find(">" + reason + ": " + std::to_string(hours) + "</text>") != std::string::npos;
  };
  EXPECT_TRUE(leftOut("direction or speed missing or not valid", rose.leftOut[0]));
  EXPECT_TRUE(leftOut("direction above 36", rose.leftOut[1]));
  EXPECT_TRUE(leftOut("direction 00 with a speed above 0", rose.leftOut[2]));
  EXPECT_TRUE(leftOut("speed 0 with a direction other than 00", rose.leftOut[3]));
  EXPECT_NE(svg.find(">hours counted: " + std::to_string(rose.counted()) + " "), std::string::npos);

  const std::string page = readFile(dir.file("winds.html"));
  const std::string element = svg.substr(svg.find("<svg "));
  EXPECT_NE(page.find("<h2>Wind</h2>"), std::string::npos);
  EXPECT_NE(page.find(element), std::string::npos) << "the page's rose is the file's";
  const long north = sectorHours(rose, given.sectors, 360, 3);
  EXPECT_NE(
      page.find("<td>" + std::to_string(north) + " (" + percent(north, rose.counted()) + ")</td>"),
      std::string::npos);
  // A rose for each calendar year of the period: 1988, 1989, 1990.
  for (const char* year : {"1988", "1989", "1990"}) {
    EXPECT_NE(page.find("<h3>Wind of " + std::string(year) + "</h3>"), std::string::npos) << year;
  }
  if (std::system("xmllint --version > /dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + dir.file("winds.svg") + "'").c_str()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, WindRoseCount,
                         ::testing::Values(Case{false, 12, 1}, Case{false, 36, 2},
                                           Case{true, 12, 3}, Case{true, 36, 4}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.cards ? "Cards" : "Observations") +
                                  std::to_string(info.param.sectors) + "Sectors";
                         });

// With --years only the hours of those years count, and a year's rose is
// that year's count.
TEST(WindRose, TheYearsGivenBoundTheCount) {
  TempDir dir;
  const std::vector<WindLine> lines = randomWinds(5, false);
  writeFile(dir.file("winds.dat"), fileOf(lines, false));
  const RunResult run =
      runCheck({"--years", "1989-1989", "--frequency", "winds.csv", "winds.dat"}, {}, dir.path());
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(readFile(dir.file("winds.csv")),
            referenceCsv(referenceRose(lines, false, 1989, 1989), 12));
}

// The whole table of a fixture of a few hours: every pair, zeros included,
// then the calms; the sector of 360 holds directions 35, 36 and 01.
TEST(WindRose, TheTableOfAFewHoursHasEveryRow) {
  TempDir dir;
  std::string text;
  const std::array<const char*, 6> winds{"35  2", "36  5", "01 22", "02 11", "00  0", "00  4"};
  for (int hour = 0; hour < 6; ++hour) {
    text += testing::observationLine(
                fileStation, 89, 1, 1, hour,
                std::string("100") + winds[static_cast<std::size_t>(hour)] + " 45 8 4") +
            "\r\n";
  }
  writeFile(dir.file("few.dat"), text);
  const RunResult run = runCheck({"--frequency", "few.csv", "few.dat"}, {}, dir.path());
  EXPECT_EQ(run.standardError, "");
  const std::map<std::string, std::string> filled{
      {"360,1-3", "1,20.0"}, {"360,4-6", "1,20.0"}, {"360,22+", "1,20.0"}, {"30,11-16", "1,20.0"}};
  std::string expected = "sector,speed_class,hours,percent\r\n";
  for (int centre : {360, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}) {
    for (const char* speed : classNames) {
      const std::string pair = std::to_string(centre) + "," + speed;
      const auto figures = filled.find(pair);
      expected += pair + "," + (figures == filled.end() ? "0,0.0" : figures->second) + "\r\n";
    }
  }
  expected += "calm,,1,20.0\r\n";
  EXPECT_EQ(readFile(dir.file("few.csv")), expected);
}

// Several inputs give a folder of roses and tables by base name; only 12
// and 36 sectors are taken.
TEST(WindRose, SeveralInputsGiveAFolderAndOnlyTwelveOrThirtySixSectorsAreTaken) {
  TempDir dir;
  const std::string text = fileOf(randomWinds(6, false), false);
  writeFile(dir.file("a.dat"), text);
  writeFile(dir.file("b.obs"), text);
  const RunResult run =
      runCheck({"--wind-rose", "roses", "--frequency", "tables", "a.dat", "b.obs"}, {}, dir.path());
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(readFile(dir.file("tables/a.csv")), readFile(dir.file("tables/b.csv")));
  EXPECT_NE(readFile(dir.file("roses/b.svg"))
                .find("Station 14735, b.obs</text>\n<text x=\"12\" y=\"40\" "
                      "class=\"small\">wind 1988-07-01 to 1990-03-31; 12 sectors"),
            std::string::npos);
  // A rose and a chart in one folder, not made yet, would be one file.
  const RunResult together =
      runCheck({"--chart", "new", "--wind-rose", "new", "a.dat", "b.obs"}, {}, dir.path());
  EXPECT_EQ(together.exitStatus, 2);
  EXPECT_EQ(together.standardError, "talven-check: new/a.svg: is another output file\n"
                                    "talven-check: new/b.svg: is another output file\n");
  EXPECT_FALSE(testing::fileExists(dir.file("new")));
  for (const char* sectors : {"24", "012", "12.0"}) {
    const RunResult refused = runCheck({"--sectors", sectors, "a.dat"}, {}, dir.path());
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.standardError,
              "talven-check: --sectors: '" + std::string(sectors) + "' is not 12 or 36\n");
  }
}

// A card speed of 100 kt or more is noted, in the report and the findings,
// as some card readers take its overpunched column for missing; an
// observation's is not, the card it expands to being another file.
TEST(WindRose, ACardSpeedOfAHundredKnotsOrMoreIsNoted) {
  TempDir dir;
  std::string cards;
  const std::array<const char*, 3> speeds{"99", "}0", "R9"};
  for (int hour = 0; hour < 3; ++hour) {
    WindLine line{fileStation, 1989, 1, 1, hour, "27", speeds[static_cast<std::size_t>(hour)]};
    cards +=
        testing::cardLine(dateColumns(line), "100", "27", line.speed, " 45", '8', '4') + "\r\n";
  }
  writeFile(dir.file("fast.cd144"), cards);
  const RunResult run = runCheck({"--findings", "f.csv", "fast.cd144"}, {}, dir.path());
  EXPECT_NE(run.standardOutput.find("\r\n  wind speed above 97 kt: 3\r\n"
                                    "    line 1: '99'\r\n"
                                    "    line 2: '}0'\r\n"
                                    "    line 3: 'R9'\r\n"
                                    "  card wind speed of 100 kt or more (some card readers take "
                                    "its overpunched column for missing): 2\r\n"
                                    "    line 2: '}0'\r\n"
                                    "    line 3: 'R9'\r\n"),
            std::string::npos)
      << escapeBytes(run.standardOutput);
  EXPECT_NE(
      readFile(dir.file("f.csv"))
          .find("fast.cd144,3,14735,1989-01-01,02,range,wind_speed,card wind speed of 100 kt or "
                "more (some card readers take its overpunched column for missing)\r\n"),
      std::string::npos);
  const std::string observation =
      testing::observationLine(fileStation, 89, 1, 1, 0, "10027105 45 8 4") + "\r\n";
  EXPECT_EQ(runCheck({"-"}, observation).standardOutput.find("card wind speed"), std::string::npos);
}

}  // namespace
}  // namespace talven
