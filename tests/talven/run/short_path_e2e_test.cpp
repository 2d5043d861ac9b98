// The short path, a whole line with digits in its date columns taken from
// the input block and shown from its own columns, held against the rules
// alone: the built program is run over a file whose lines fall at every
// place of the 1,024-byte blocks, such lines mixed with every kind the
// short path leaves to the general READ and the field rules, and its card
// file and screen are compared byte for byte with what the rule functions
// make of each line (the integer rule, the text rule, the codes' rules and
// the integer layout's rule), with none of the program's short paths. A
// field that stops the run deep in the file is reported with its own line
// number and leaves exactly the cards before it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/card_codec.h"
#include "core/integer_field.h"
#include "core/surface_record.h"
#include "core/text_field.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;

// Lines of 28 columns, each taking the short path unless its note says
// otherwise.
// Together they take every form of wind speed and temperature code, both
// cover codes, every way to the opaque cover, and every kind of line the
// short path leaves to the general READ.
//                                           stn    yr  mo  da  hr  ceil dir spd   tmp   tot  opq
// clang-format off
const std::vector<std::string> lineKinds = {
    std::string("14732") + "80" + "01" + "01" + "00" + "100" + "27" + " 12" + " 45" + " 8" + " 4",
    std::string("14732") + "80" + "01" + "01" + "01" + "---" + "09" + "150" + " -5" + "  " + "  ",
    std::string("14732") + "80" + "01" + "01" + "02" + "070" + "33" + "119" + " -0" + "10" + "  ",
    std::string("14732") + "80" + "01" + "01" + "03" + "069" + "  " + "   " + "   " + "  " + "  ",
    std::string("14732") + "80" + "01" + "01" + "04" + "   " + "36" + "200" + "-15" + "  " + "  ",
    std::string("14732") + "80" + "01" + "01" + "05" + "   " + "  " + "250" + "102" + " 3" + "  ",
    std::string("14732") + "80" + "01" + "01" + "06" + "999" + "18" + "  0" + "  0" + "10" + "10",
    std::string("14732") + "80" + "01" + "01" + "07" + "000" + "01" + "099" + "-05" + " 0" + " 9",
    std::string("14732") + "80" + "01" + "01" + "08" + "050" + "02" + "1 5" + "5  " + "0 " + "  ",
    std::string("14732") + "80" + "01" + "01" + "09" + "080" + "03" + "+12" + " +5" + " 1" + "1 ",
    std::string("14732") + "80" + "01" + "01" + "10" + "080" + "04" + "0-5" + "- 5" + "  " + " 2",
    std::string("14732") + "80" + "01" + "01" + "11" + "\xE9\xE9\xE9" + "\x7F" "5" + "  7" + "-  " + "\xFF" "1" + "  ",
    // Not the short path: a tab in the wind direction.
    std::string("14732") + "80" + "01" + "01" + "12" + "100" + "\t5" + " 12" + " 45" + " 8" + " 4",
    // Not the short path: blanks among the date columns, read by the field rules.
    std::string("  732") + " 0" + " 1" + "01" + " 3" + "100" + "27" + " 12" + " 45" + " 8" + " 4",
    // Not the short path: shorter and longer lines.
    std::string("1473280010114---3"),
    std::string("14732") + "80" + "01" + "01" + "15" + "100" + "27" + " 12" + " 45" + " 8" + " 4" +
        "  trailing text",
    // Not the short path: a NUL among the text fields.
    std::string("14732") + "80" + "01" + "01" + "16" + "1" + std::string(1, '\0') + "0" + "27" +
        " 12" + " 45" + " 8" + " 4",
};
// clang-format on

// Enough lines that the block boundaries fall at every column of the lines
// and inside their line ends, which alternate between CR LF and LF.
std::vector<std::string> manyLines(int count) {
  std::vector<std::string> lines;
  for (int index = 0; index < count; ++index) {
    lines.push_back(lineKinds[static_cast<size_t>(index * 7) % lineKinds.size()]);
  }
  return lines;
}

std::string fileOf(const std::vector<std::string>& lines) {
  std::string file;
  for (size_t index = 0; index < lines.size(); ++index) {
    file += lines[index] + (index % 3 == 0 ? "\n" : "\r\n");
  }
  return file;
}

std::int32_t integerByRule(InputLine& line, int width) {
  const IntegerRead read = readIntegerFieldByRule(line, width);
  EXPECT_FALSE(read.failure) << escapeBytes(std::string(line.characters));
  return read.value;
}

SurfaceRecord recordByRules(const std::string& characters) {
  InputLine line{characters, 0};
  SurfaceRecord record;
  record.station = integerByRule(line, 5);
  record.year = integerByRule(line, 2);
  record.month = integerByRule(line, 2);
  record.day = integerByRule(line, 2);
  record.hour = integerByRule(line, 2);
  record.ceiling = readTextField<3>(line);
  record.windDirection = readTextField<2>(line);
  record.windSpeed = readTextField<3>(line);
  record.temperature = readTextField<3>(line);
  record.totalCover = readTextField<2>(line);
  record.opaqueCover = readTextField<2>(line);
  return record;
}

std::string integerLaidOut(std::int32_t value, int width) {
  std::string field(static_cast<size_t>(width), '?');
  writeIntegerFieldByRule(value, width, width, field.data());
  return field;
}

template <std::size_t width>
std::string text(const FixedText<width>& field) {
  return std::string(asView(field));
}

// Columns 1-13 of a card, or the station and date of a report line with a
// blank after each.
std::string dateColumns(const SurfaceRecord& record, std::string_view between) {
  return integerLaidOut(record.station, 5) + std::string(between) + integerLaidOut(record.year, 2) +
         std::string(between) + integerLaidOut(record.month, 2) + std::string(between) +
         integerLaidOut(record.day, 2) + std::string(between) + integerLaidOut(record.hour, 2);
}

char coverByRule(const FixedText<2>& cover) {
  if (isBlank(asView(cover))) return ' ';
  return text(cover) == "10" ? '-' : cover[1];
}

// The rules, one line at a time.
std::string cardsByRules(const std::vector<std::string>& lines) {
  std::string cards;
  for (const std::string& characters : lines) {
    const SurfaceRecord record = recordByRules(characters);
    const Coded<FixedText<2>> speed = encodeWindSpeedByRule(record.windSpeed);
    const Coded<TemperatureCode> temperature = encodeTemperatureByRule(record.temperature);
    EXPECT_FALSE(speed.failure || temperature.failure) << escapeBytes(characters);
    char opaque = coverByRule(record.opaqueCover);
    if (isBlank(asView(record.opaqueCover))) {
      opaque = isBlank(asView(record.totalCover)) ? opaqueFromCeiling(record.ceiling)
                                                  : coverByRule(record.totalCover);
    }
    cards += dateColumns(record, "") + text(record.ceiling) + std::string(22, ' ') +
             text(record.windDirection) + text(speed.code) + std::string(4, ' ') +
             temperature.code.lead + text(temperature.code.tail) + std::string(6, ' ') +
             coverByRule(record.totalCover) + std::string(22, ' ') + opaque + "\r\n";
  }
  return cards;
}

// The report lines in their order; each comes after the CR LF that ends the
// line before it, and shows from its second column.
std::string reportByRules(const std::vector<std::string>& lines) {
  std::string screen = talven::testing::reportHeaderShown();
  bool starred = false;
  for (const std::string& characters : lines) {
    const SurfaceRecord record = recordByRules(characters);
    auto show = [&screen, &record](std::string_view message) {
      screen += "\r\n  " + dateColumns(record, " ") + " " + std::string(message);
    };
    if (isBlank(asView(record.ceiling))) show("  CEILING HEIGHT MISSING    ");
    if (isBlank(asView(record.windDirection))) show("  WIND DIRECTION MISSING    ");
    if (isBlank(asView(record.windSpeed))) show("  WIND SPEED MISSING        ");
    if (isBlank(asView(record.temperature))) show("  TEMPERATURE MISSING       ");
    if (isBlank(asView(record.opaqueCover))) {
      if (isBlank(asView(record.ceiling)) && isBlank(asView(record.totalCover))) {
        show("  OPAQUE CLOUD COVER MISSING");
      } else {
        show(" *OPAQUE CLOUD COVER MISSING");
        starred = true;
      }
    }
  }
  if (starred) {
    screen += "\r\n\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION";
  }
  return screen + "\r\n";
}

std::string progressOf(const std::string& firstLine) {
  return "\r\n   * * * EXPANDING - STATION/YEAR: " + firstLine.substr(0, 5) + " " +
         firstLine.substr(5, 2) + "\r\n";
}

TEST(ShortPath, CardsAreThoseOfTheRulesAtEveryPlaceOfTheBlocks) {
  const testing::TempDir directory;
  const std::vector<std::string> lines = manyLines(700);
  testing::writeFile(directory.file("in.dat"), fileOf(lines));
  const testing::RunResult result = testing::runIn(directory, {"in.dat", "out.cd144"}, "1\n");
  EXPECT_EQ(escapeBytes(result.standardOutput),
            escapeBytes(testing::bannerAndPrompt() + progressOf(lines.front())));
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(escapeBytes(testing::readFile(directory.file("out.cd144"))),
            escapeBytes(cardsByRules(lines)));
}

TEST(ShortPath, ReportIsThatOfTheRulesAtEveryPlaceOfTheBlocks) {
  const testing::TempDir directory;
  const std::vector<std::string> lines = manyLines(700);
  testing::writeFile(directory.file("in.dat"), fileOf(lines));
  const testing::RunResult result = testing::runIn(directory, {"in.dat"}, "0\n");
  EXPECT_EQ(escapeBytes(result.standardOutput),
            escapeBytes(testing::bannerAndPrompt() + reportByRules(lines)));
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// A wind speed and a temperature that are not whole numbers, on short-path
// lines past the first block: the stop names the line and the field's
// columns, and the card file holds the cards before it and nothing more.
TEST(ShortPath, BadCodeFieldDeepInTheFileStopsWithItsLineNumber) {
  struct Case {
    std::string badLine;
    std::string report;
  };
  const std::string lead = std::string("14732") + "80" + "01" + "01" + "00" + "100" + "27";
  const std::vector<Case> cases = {
      {lead + "1A2" + " 45" + " 8" + " 4",
       testing::errorReport("6101", "READ", "internal",
                            "INVALID CHARACTER IN INTEGER FIELD, LINE 301, COLUMNS 19-21: '1A2'")},
      {lead + " 12" + "---" + " 8" + " 4",
       testing::errorReport("6101", "READ", "internal",
                            "INVALID CHARACTER IN INTEGER FIELD, LINE 301, COLUMNS 22-24: '---'")},
  };
  for (const Case& entry : cases) {
    const testing::TempDir directory;
    const std::vector<std::string> lines = manyLines(300);
    const std::string good = fileOf(lines);
    testing::writeFile(directory.file("in.dat"), good + entry.badLine + "\r\n" + good);
    const testing::RunResult result = testing::runIn(directory, {"in.dat", "out.cd144"}, "1\n");
    EXPECT_EQ(escapeBytes(result.standardOutput),
              escapeBytes(testing::bannerAndPrompt() + progressOf(lines.front())))
        << entry.badLine;
    EXPECT_EQ(escapeBytes(result.standardError), escapeBytes(entry.report)) << entry.badLine;
    EXPECT_EQ(result.exitStatus, 1) << entry.badLine;
    EXPECT_EQ(escapeBytes(testing::readFile(directory.file("out.cd144"))),
              escapeBytes(cardsByRules(lines)))
        << entry.badLine;
  }
}

}  // namespace
}  // namespace talven
