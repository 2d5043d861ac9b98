// The common line's one pass, from the input block straight to the card
// file or the screen, held against the general rules: the built program is
// run over a file whose lines fall at every place of the 1,024-byte blocks,
// common lines mixed with every kind the one pass leaves to the general
// READ, and its card file and screen are compared byte for byte with what
// cutting each line by the field rules, expanding it and laying out its
// card or report lines gives. A field that stops the run deep in the file
// is reported with its own line number and leaves exactly the cards before
// it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "edit/completeness_report.h"
#include "expand/card_image.h"
#include "expand/expansion.h"
#include "records/surface_record.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;

// Lines of 28 columns, each a common line unless its note says otherwise.
// Together they take every form of wind speed and temperature code, both
// cover codes, every way to the opaque cover, and every kind of line the one
// pass leaves to the general READ.
//                                           stn    yr  mo  da  hr  ceil dir spd   tmp   tot  opq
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
    // Not common: a tab in the wind direction.
    std::string("14732") + "80" + "01" + "01" + "12" + "100" + "\t5" + " 12" + " 45" + " 8" + " 4",
    // Not common: blanks among the date columns, read by the field rules.
    std::string("  732") + " 0" + " 1" + "01" + " 3" + "100" + "27" + " 12" + " 45" + " 8" + " 4",
    // Not common: shorter and longer lines.
    std::string("1473280010114---3"),
    std::string("14732") + "80" + "01" + "01" + "15" + "100" + "27" + " 12" + " 45" + " 8" + " 4" +
        "  trailing text",
    // Not common: a NUL among the text fields.
    std::string("14732") + "80" + "01" + "01" + "16" + "1" + std::string(1, '\0') + "0" + "27" +
        " 12" + " 45" + " 8" + " 4",
};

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

SurfaceRecord recordByRules(const std::string& characters, int lineNumber) {
  InputLine line{characters, 0, FieldSource{"input", lineNumber, 1}};
  return cutSurfaceRecord(line);
}

// The general rules, one line at a time.
std::string cardsByRules(const std::vector<std::string>& lines) {
  std::string cards;
  for (size_t index = 0; index < lines.size(); ++index) {
    SurfaceRecord record = recordByRules(lines[index], static_cast<int>(index) + 1);
    const CardImageLine card = formatCardImage(expandRecord(record));
    cards += std::string(card.data(), card.size()) + "\r\n";
  }
  return cards;
}

// The report lines in their order; each comes after the CR LF that ends the
// line before it, and shows from its second column.
std::string reportByRules(const std::vector<std::string>& lines) {
  std::string screen = "\r\n   STN  YR MO DA HR";
  bool starred = false;
  auto show = [&screen](const SurfaceRecord& record, std::string_view message) {
    const OutputLine line = formatReportLine(record, message);
    screen += "\r\n" + std::string(finishedRecord(line).substr(1));
  };
  for (size_t index = 0; index < lines.size(); ++index) {
    const SurfaceRecord record = recordByRules(lines[index], static_cast<int>(index) + 1);
    if (isBlank(asView(record.ceiling))) show(record, "  CEILING HEIGHT MISSING    ");
    if (isBlank(asView(record.windDirection))) show(record, "  WIND DIRECTION MISSING    ");
    if (isBlank(asView(record.windSpeed))) show(record, "  WIND SPEED MISSING        ");
    if (isBlank(asView(record.temperature))) show(record, "  TEMPERATURE MISSING       ");
    if (isBlank(asView(record.opaqueCover))) {
      if (isBlank(asView(record.ceiling)) && isBlank(asView(record.totalCover))) {
        show(record, "  OPAQUE CLOUD COVER MISSING");
      } else {
        show(record, " *OPAQUE CLOUD COVER MISSING");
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

testing::RunResult run(const testing::TempDir& directory, const std::string& answer,
                       std::vector<std::string> words) {
  testing::RunOptions options;
  options.arguments = std::move(words);
  options.standardInput = answer;
  options.workingDirectory = directory.path();
  return testing::runProgram(options);
}

TEST(CommonLine, CardsAreThoseOfTheFieldRulesAtEveryPlaceOfTheBlocks) {
  const testing::TempDir directory;
  const std::vector<std::string> lines = manyLines(700);
  testing::writeFile(directory.file("in.dat"), fileOf(lines));
  const testing::RunResult result = run(directory, "1\n", {"in.dat", "out.cd144"});
  EXPECT_EQ(escapeBytes(result.standardOutput),
            escapeBytes(testing::bannerAndPrompt() + progressOf(lines.front())));
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(escapeBytes(testing::readFile(directory.file("out.cd144"))),
            escapeBytes(cardsByRules(lines)));
}

TEST(CommonLine, ReportIsThatOfTheFieldRulesAtEveryPlaceOfTheBlocks) {
  const testing::TempDir directory;
  const std::vector<std::string> lines = manyLines(700);
  testing::writeFile(directory.file("in.dat"), fileOf(lines));
  const testing::RunResult result = run(directory, "0\n", {"in.dat"});
  EXPECT_EQ(escapeBytes(result.standardOutput),
            escapeBytes(testing::bannerAndPrompt() + reportByRules(lines)));
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// A wind speed and a temperature that are not whole numbers, on common
// lines past the first block: the stop names the line and the field's
// columns, and the card file holds the cards before it and nothing more.
TEST(CommonLine, BadCodeFieldDeepInTheFileStopsWithItsLineNumber) {
  struct Case {
    std::string badLine;
    std::string report;
  };
  const std::string lead = std::string("14732") + "80" + "01" + "01" + "00" + "100" + "27";
  const std::vector<Case> cases = {
      {lead + "1A2" + " 45" + " 8" + " 4",
       "\r\nrun-time error F6101: READ(internal)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, LINE 301, COLUMNS 19-21: '1A2'\r\n"},
      {lead + " 12" + "---" + " 8" + " 4",
       "\r\nrun-time error F6101: READ(internal)\r\n"
       "- INVALID CHARACTER IN INTEGER FIELD, LINE 301, COLUMNS 22-24: '---'\r\n"},
  };
  for (const Case& entry : cases) {
    const testing::TempDir directory;
    const std::vector<std::string> lines = manyLines(300);
    const std::string good = fileOf(lines);
    testing::writeFile(directory.file("in.dat"), good + entry.badLine + "\r\n" + good);
    const testing::RunResult result = run(directory, "1\n", {"in.dat", "out.cd144"});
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
