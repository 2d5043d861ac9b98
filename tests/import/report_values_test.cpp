/*
 * Checks how an archive report becomes fixed-width column text plus notes on what was changed or
 * refused. The first tests call the unit, cover and quality conversions directly; the later ones
 * go through expectValues, which builds a line from edited fields, reads it back, converts it and
 * compares both results. A missing ceiling, speed or temperature leaves blanks and no note, while
 * one refused for its range or quality leaves blanks and a note holding the archive's own text.
 */
#include "import/report_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import/archive_lines.h"

namespace talven::import {
namespace {

using testing::ArchiveFields;

using testing::archiveLineWith;

TEST(ReportValues, ConvertsUnitsRoundingHalfAwayFromZero) {
  // 0.514444 m/s a knot: 2.6 m/s is 5.054 kt, 0.3 m/s 0.583 kt; 1.3 m/s
  // is 2.527 kt, 0.2 m/s 0.389 kt.
  const struct {
    std::int32_t tenths, knots;
  } speeds[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {13, 3}, {26, 5}, {900, 175}};
  // The input is in tenths of a metre per second: 900 is 90.0 m/s, or 174.95 kt, and gives 175.
  for (const auto& c : speeds) EXPECT_EQ(knotsOf(c.tenths), c.knots) << c.tenths;
  // 30.48 m a hundred feet: 15 m is 0.49, 16 m 0.52, 579 m 19.0.
  const struct {
    std::int32_t metres, hundreds;
  } ceilings[] = {{0, 0}, {15, 0}, {16, 1}, {579, 19}, {1524, 50}, {21999, 722}};
  for (const auto& c : ceilings) EXPECT_EQ(hundredsOfFeetOf(c.metres), c.hundreds) << c.metres;
  // -11.1 °C is 12.02 °F; -17.5 °C is 0.5 °F and -18.1 °C -0.58 °F; 61.8 °C 143.24.
  const struct {
    std::int32_t tenths, fahrenheit;
  } temperatures[] = {{-111, 12}, {-175, 1},   {-181, -1},   {-178, 0}, {0, 32},
                      {618, 143}, {-725, -99}, {-932, -136}, {25, 37}};
  // Three rows are exact halves: -17.5 °C is 0.5 °F and gives 1, 2.5 °C is 36.5 and gives 37, and
  // -72.5 °C is -98.5 and gives -99. Adding a half and rounding down would turn the last into -98.
  for (const auto& c : temperatures) EXPECT_EQ(fahrenheitOf(c.tenths), c.fahrenheit) << c.tenths;
  const struct {
    std::int32_t degrees, tens;
  } directions[] = {{1, 36},   {4, 36},   {5, 1},    {14, 1},  {15, 2},
                    {250, 25}, {354, 35}, {355, 36}, {360, 36}};
  // Tens run from 1 to 36, never 0, which the columns keep for a calm. 4 degrees rounds to 0 tens
  // and becomes 36, 5 degrees rounds up to 1, and 355 rounds up to 36.
  for (const auto& c : directions) EXPECT_EQ(directionTensOf(c.degrees), c.tens) << c.degrees;
}

TEST(ReportValues, CoverCodesTakeTheTopOfTheirRange) {
  const struct {
    std::string_view code;
    // Cover runs from 0 to 10 tenths, so -1 cannot be mistaken for a real result. Codes that are
    // not exactly two digits, such as 0 and +1, give none as well.
    int tenths;  // -1: none
  } codes[] = {{"00", 0},  {"01", 1},  {"02", 3},  {"03", 4},  {"04", 5},  {"05", 6},
               {"06", 8},  {"07", 9},  {"08", 10}, {"09", 10}, {"10", -1}, {"11", 5},
               {"12", 5},  {"13", 5},  {"14", 9},  {"15", 9},  {"16", 9},  {"17", 10},
               {"18", 10}, {"19", 10}, {"20", -1}, {"99", -1}, {"0", -1},  {"+1", -1}};
  for (const auto& c : codes) {
    const std::optional<std::int32_t> tenths = tenthsOfCoverCode(c.code);
    EXPECT_EQ(tenths.value_or(-1), c.tenths) << c.code;
  }
  // The two lists are paired by position and must stay the same length: state 3 is fourth and
  // gives 9 tenths, while 6 and 9 give none.
  const std::string_view states = "01234569";
  const int tenths[] = {0, 3, 5, 9, 10, 10, -1, -1};
  for (std::size_t at = 0; at < states.size(); ++at) {
    EXPECT_EQ(tenthsOfLayerState(states[at]).value_or(-1), tenths[at]) << states[at];
  }
}

TEST(ReportValues, QualityCodesSuspectErroneousOrAccepted) {
  // The string_view keeps the literal's closing NUL out of the loop, which a range-for over the
  // bare literal would visit. The last code tested is a blank, which is accepted.
  for (const char code : std::string_view("0145A9CIMPRU ")) {
    EXPECT_EQ(qualityOf(code), Quality::accepted) << code;
  }
  for (const char code : std::string_view("26")) EXPECT_EQ(qualityOf(code), Quality::suspect);
  for (const char code : std::string_view("37")) EXPECT_EQ(qualityOf(code), Quality::erroneous);
}

// Writes the notes in their stored order as field:rule:text, parted by single blanks, so one
// string checks their number, order and content. Entries of the array from noteCount on are not
// read.
std::string notesOf(const ReportValues& values) {
  std::string text;
  for (int index = 0; index < values.noteCount; ++index) {
    const ValueNote& note = values.notes[static_cast<std::size_t>(index)];
    if (!text.empty()) text += ' ';
    text += std::string(csvFieldName(note.field)) + ":" + std::string(ruleName(note.rule)) + ":" +
            std::string(note.wasText());
  }
  return text;
}

struct ValuesCase {
  // Edits the default fields in place before the line is built; an empty function keeps the
  // default report.
  std::function<void(ArchiveFields&)> fields;
  // The widths are 3, 2, 3, 3, 2 and 2, fifteen characters in all: "01925  3 12    " is ceiling
  // 019, direction 25, speed 3, temperature 12 and two blank covers.
  std::string columns;  // ceiling, direction, speed, temperature, total, opaque
  std::string notes;
};

void expectValues(const std::vector<ValuesCase>& cases) {
  for (const ValuesCase& c : cases) {
    const std::string line = archiveLineWith(c.fields);
    ArchiveReport report;
    // Without a readable line there is nothing to convert, so a fault ends the helper and the rows
    // after it are not run. The later checks are EXPECTs, so a wrong value does not stop the
    // table.
    ASSERT_EQ(readArchiveLine(line, report), LineFault::none) << line;
    ReportValues values;
    convertReport(report, values);
    EXPECT_EQ(std::string(values.columns.data(), values.columns.size()), c.columns) << line;
    EXPECT_EQ(notesOf(values), c.notes) << line;
  }
}

// The default report holds 579 m, 250 degrees, 1.5 m/s and -11.1 °C, which give 019, 25, 3 and 12.
// A calm is written as direction 00 with speed 0.
TEST(ReportValues, WindCalmVariableAndMissing) {
  expectValues({
      {[](ArchiveFields&) {}, "01925  3 12    ", ""},
      // A speed of 0000 is a calm whatever the type and the direction say.
      {[&](ArchiveFields& f) {
         f.direction = "999";
         f.windType = 'C';
         f.speed = "0000";
       },
       "01900  0 12    ", ""},
      {[&](ArchiveFields& f) {
         f.direction = "999";
         f.windType = '9';
         f.speed = "0000";
       },
       "01900  0 12    ", ""},
      {[&](ArchiveFields& f) {
         f.direction = "180";
         f.windType = 'V';
         f.speed = "0000";
       },
       "01900  0 12    ", ""},
      // 9999 is missing whatever the type; a synoptic calm without a speed.
      {[&](ArchiveFields& f) {
         f.direction = "999";
         f.windType = 'C';
         f.speed = "9999";
       },
       "019      12    ", ""},
      {[&](ArchiveFields& f) {
         f.direction = "270";
         f.windType = 'N';
         f.speed = "9999";
       },
       "01927    12    ", ""},
      // Variable: the direction blank with a row; a real direction is read.
      {[&](ArchiveFields& f) {
         f.direction = "999";
         f.windType = 'V';
         f.speed = "0021";
       },
       "019    4 12    ", "wind_direction:variable:999"},
      {[&](ArchiveFields& f) {
         f.direction = "120";
         f.windType = 'V';
         f.speed = "0021";
       },
       "01912  4 12    ", ""},
      {[&](ArchiveFields& f) {
         // The same missing direction without type V is blank too, but gets no note.
         f.direction = "999";
         f.windType = 'N';
         f.speed = "0021";
       },
       "019    4 12    ", ""},
      // A speed that rounds to nothing is no calm.
      {[&](ArchiveFields& f) {
         // 0.2 m/s is 0.39 kt and prints as 0, yet the direction stays 36 instead of the 00 of a
         // calm: the archive's speed decides, not the rounded one.
         f.direction = "003";
         f.speed = "0002";
       },
       "01936  0 12    ", ""},
      {[&](ArchiveFields& f) {
         // North is 360, so 000 with a wind blowing is refused; the speed beside it is still
         // written.
         f.direction = "000";
         f.speed = "0021";
       },
       "019    4 12    ", "wind_direction:out-of-range:000"},
      {[&](ArchiveFields& f) { f.speed = "0901"; }, "01925    12    ",
       "wind_speed:out-of-range:0901"},
      {[&](ArchiveFields& f) { f.directionQuality = '2'; }, "019    3 12    ",
       "wind_direction:suspect:250"},
      {[&](ArchiveFields& f) { f.speedQuality = '7'; }, "01925    12    ",
       "wind_speed:erroneous:0015"},
      // A calm whose speed is suspect is no calm: the direction as it stands.
      {[&](ArchiveFields& f) {
         f.direction = "999";
         f.windType = 'C';
         f.speed = "0000";
         f.speedQuality = '6';
       },
       "019      12    ", "wind_speed:suspect:0000"},
  });
}

TEST(ReportValues, CeilingAndTemperature) {
  expectValues({
      {[&](ArchiveFields& f) { f.ceiling = "22000"; }, "---25  3 12    ", ""},
      {[&](ArchiveFields& f) { f.ceiling = "99999"; }, "   25  3 12    ", ""},
      {[&](ArchiveFields& f) { f.ceiling = "00000"; }, "00025  3 12    ", ""},
      {[&](ArchiveFields& f) { f.ceiling = "00015"; }, "00025  3 12    ", ""},
      {[&](ArchiveFields& f) { f.ceiling = "22001"; }, "   25  3 12    ",
       "ceiling:out-of-range:22001"},
      {[&](ArchiveFields& f) { f.ceilingQuality = '3'; }, "   25  3 12    ",
       "ceiling:erroneous:00579"},
      {[&](ArchiveFields& f) {
         // A missing value has nothing to refuse, so the erroneous quality adds no note here,
         // unlike the same quality on 00579.
         f.ceiling = "99999";
         f.ceilingQuality = '3';
       },
       "   25  3 12    ", ""},
      {[&](ArchiveFields& f) { f.temperature = "+9999"; }, "01925  3       ", ""},
      {[&](ArchiveFields& f) { f.temperature = "+0618"; }, "01925  3143    ", ""},
      {[&](ArchiveFields& f) { f.temperature = "+0619"; }, "01925  3       ",
       "temperature:out-of-range:+0619"},
      {[&](ArchiveFields& f) { f.temperature = "-0728"; }, "01925  3-99    ", ""},
      {[&](ArchiveFields& f) { f.temperature = "-0731"; }, "01925  3       ",
       "temperature:out-of-range:-0731"},
      {[&](ArchiveFields& f) { f.temperature = "-0050"; }, "01925  3 23    ", ""},
      {[&](ArchiveFields& f) { f.temperatureQuality = '6'; }, "01925  3       ",
       "temperature:suspect:-0111"},
      {[&](ArchiveFields& f) { f.temperatureQuality = 'M'; }, "01925  3 12    ", ""},
  });
}

// After GF1 come two digits of total cover, two of opaque cover and the quality of the total:
// GF107051 is 07, 05 and 1, written as 9 and 6. That quality does not touch the opaque cover, so
// GF108073 loses its total but still writes 9 for code 07.
TEST(ReportValues, CoverFromTheSkyConditionOrTheLayers) {
  // The character after the layer's number is its state, here 4 for 10 tenths, and its quality is
  // the seventh character. A from-layers note quotes just these first seven characters.
  const std::string layer1 = "GD14991+0057959";  // overcast
  const std::string layer2 = "GD22051+0057959";  // scattered
  // State 3 would give 9 tenths, so a total of 5 beside layer2 proves that quality 2 kept this
  // layer out.
  const std::string suspectLayer = "GD33992+0057959";
  // An out-of-range total such as code 20 stays blank even with a usable layer behind it; a
  // missing or suspect one is filled from the layers. A clear layer counts as an answer too:
  // GD10001 writes 0, not a blank.
  expectValues({
      {[&](ArchiveFields& f) { f.additional = "GF108991990990999999991991"; }, "01925  3 1210  ",
       ""},
      {[&](ArchiveFields& f) { f.additional = "GF107051990990999999991991"; }, "01925  3 12 9 6",
       ""},
      {[&](ArchiveFields& f) { f.additional = "GF115991990990999999991991"; }, "01925  3 12 9  ",
       ""},
      {[&](ArchiveFields& f) { f.additional = "GF100001990990999999991991"; }, "01925  3 12 0 0",
       ""},
      // Missing, partial obscuration, or blanked by its quality: the layers.
      {[&](ArchiveFields& f) { f.additional = "GF199999990990999999991991" + layer2; },
       "01925  3 12 5  ", "total_cover:from-layers:GD22051"},
      {[&](ArchiveFields& f) { f.additional = "GF110991990990999999991991" + layer1 + layer2; },
       "01925  3 1210  ", "total_cover:from-layers:GD14991"},
      {[&](ArchiveFields& f) { f.additional = "GF108992990990999999991991" + layer2; },
       "01925  3 12 5  ", "total_cover:suspect:08 total_cover:from-layers:GD22051"},
      {[&](ArchiveFields& f) { f.additional = "GF108073990990999999991991"; }, "01925  3 12   9",
       "total_cover:erroneous:08"},
      // No GF1 at all; a suspect layer is skipped, and so is a missing one.
      {[&](ArchiveFields& f) { f.additional = layer2 + suspectLayer; }, "01925  3 12 5  ",
       "total_cover:from-layers:GD22051"},
      {[&](ArchiveFields& f) { f.additional = suspectLayer + "GD49991+0057959"; },
       "01925  3 12    ", ""},
      {[&](ArchiveFields& f) { f.additional = "GD16991+0057959"; }, "01925  3 12    ", ""},
      {[&](ArchiveFields& f) { f.additional = "GD10001+0057959"; }, "01925  3 12 0  ",
       "total_cover:from-layers:GD10001"},
      {[&](ArchiveFields& f) { f.additional = "GF120991990990999999991991" + layer2; },
       "01925  3 12    ", "total_cover:out-of-range:20"},
      {[](ArchiveFields&) {}, "01925  3 12    ", ""},
  });
}

}  // namespace
}  // namespace talven::import
