// The inventory of gaps through both built programs: talven-check's and
// talven-fill's --gaps files of the same input, compared whole with the
// bytes of a count made here, over a small file of known stretches and
// over a generated one; and talven-fill's list of what it leaves for
// judgement, grouped by field and length.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "check/observations.h"
#include "fill/faulty_year.h"
#include "fill/fill_runner.h"
#include "support/program_runner.h"

namespace talven {
namespace {

using testing::dayOf;
using testing::observationLine;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// The fields in their columns' order, as the CSV names them, and the
// columns of each in a line's text columns 14-28.
constexpr std::array<std::string_view, 6> fieldNames{
    "ceiling", "wind_direction", "wind_speed", "temperature", "total_cover", "opaque_cover"};
constexpr std::array<int, 6> fieldStarts{0, 3, 5, 8, 11, 13};
constexpr std::array<int, 6> fieldWidths{3, 2, 3, 3, 2, 2};
constexpr std::array<std::string_view, 5> lengthNames{"1", "2", "3-6", "7-24", "25+"};

int lengthClassOf(int hours) {
  if (hours == 1) return 0;
  if (hours == 2) return 1;
  if (hours <= 6) return 2;
  return hours <= 24 ? 3 : 4;
}

std::chrono::sys_days dayOfHour(std::chrono::sys_days first, int hour) {
  return first + std::chrono::days{hour / 24};
}

// "1989 Q2".
std::string quarterOf(std::chrono::sys_days day) {
  const std::chrono::year_month_day date{day};
  const unsigned month = static_cast<unsigned>(date.month());
  return std::to_string(static_cast<int>(date.year())) + " Q" + std::to_string((month + 2) / 3);
}

// Stretches by field, quarter label and length class.
using Counts = std::map<std::tuple<int, std::string, int>, int>;

// The CSV of counts over the given quarters: every field, quarter and
// length, then the period's rows.
std::string csvOf(const Counts& counts, const std::vector<std::string>& quarters) {
  std::string csv = "field,quarter,length,stretches\r\n";
  const auto countOf = [&counts](int field, const std::string& quarter, int length) {
    const auto found = counts.find({field, quarter, length});
    return found == counts.end() ? 0 : found->second;
  };
  for (int field = 0; field < 6; ++field) {
    for (const std::string& quarter : quarters) {
      for (int length = 0; length < 5; ++length) {
        csv += std::string(fieldNames[static_cast<std::size_t>(field)]) + "," + quarter + "," +
               std::string(lengthNames[static_cast<std::size_t>(length)]) + "," +
               std::to_string(countOf(field, quarter, length)) + "\r\n";
      }
    }
  }
  for (int field = 0; field < 6; ++field) {
    for (int length = 0; length < 5; ++length) {
      int total = 0;
      for (const std::string& quarter : quarters) total += countOf(field, quarter, length);
      csv += std::string(fieldNames[static_cast<std::size_t>(field)]) + ",period," +
             std::string(lengthNames[static_cast<std::size_t>(length)]) + "," +
             std::to_string(total) + "\r\n";
    }
  }
  return csv;
}

// Each program's --gaps file of `input`, talven-check's first.
std::array<std::string, 2> gapFiles(const std::string& input) {
  TempDir dir;
  writeFile(dir.file("in.dat"), input);
  testing::RunOptions check;
  check.executable = TALVEN_CHECK_BINARY;
  check.arguments = {"--gaps", "check.csv", "in.dat"};
  check.workingDirectory = dir.path();
  const RunResult checked = testing::runProgram(check);
  EXPECT_EQ(checked.standardError, "");
  const RunResult filled =
      testing::runFill({"--gaps", "fill.csv", "in.dat", "out.dat"}, {}, dir.path());
  EXPECT_EQ(filled.standardError, "");
  return {readFile(dir.file("check.csv")), readFile(dir.file("fill.csv"))};
}

// 1989's first half of complete hours but for stretches of 1, 2 and 5
// hours of temperature (the 5 across the quarters' boundary), 30 hours
// with no record, a wind speed there but not valid, and 7 hours of opaque
// cover alone; its hours written 0-23, or 1-24.
std::string knownStretches(bool oneTo24) {
  std::string text;
  const std::chrono::sys_days first = dayOf(1989, 1, 1);
  const auto hourOf = [&first](unsigned month, unsigned day, int hour) {
    return static_cast<int>((dayOf(1989, month, day) - first).count()) * 24 + hour;
  };
  const auto within = [](int hour, int from, int count) {
    return hour >= from && hour < from + count;
  };
  for (int hour = 0; hour < hourOf(7, 1, 0); ++hour) {
    if (within(hour, hourOf(5, 10, 0), 30)) continue;
    std::string_view fields = testing::completeFields;
    if (hour == hourOf(1, 10, 5) || within(hour, hourOf(2, 1, 0), 2) ||
        within(hour, hourOf(3, 31, 21), 5)) {
      fields = "10027 12    8 4";
    }
    if (hour == hourOf(6, 15, 10)) fields = "100275   45 8 4";
    if (within(hour, hourOf(6, 20, 0), 7)) fields = "10027 12 45 8  ";
    const std::chrono::year_month_day date{dayOfHour(first, hour)};
    text += observationLine(14735, 1989, static_cast<int>(static_cast<unsigned>(date.month())),
                            static_cast<int>(static_cast<unsigned>(date.day())),
                            hour % 24 + (oneTo24 ? 1 : 0), fields) +
            "\r\n";
  }
  return text;
}

TEST(GapInventory, KnownStretchesGiveTheirCountsInBothProgramsFiles) {
  Counts counts{{{3, "1989 Q1", 0}, 1},
                {{3, "1989 Q1", 1}, 1},
                {{3, "1989 Q1", 2}, 1},
                {{2, "1989 Q2", 0}, 1},
                {{5, "1989 Q2", 3}, 1}};
  for (int field = 0; field < 6; ++field) counts[{field, "1989 Q2", 4}] = 1;
  const std::string expected = csvOf(counts, {"1989 Q1", "1989 Q2"});
  for (const bool oneTo24 : {false, true}) {
    SCOPED_TRACE(oneTo24 ? "hours 1-24" : "hours 0-23");
    const std::array<std::string, 2> files = gapFiles(knownStretches(oneTo24));
    EXPECT_EQ(files[0], expected);
    EXPECT_EQ(files[1], expected);
  }
}

// A generated file's hours: stretches of each field missing (blank, or
// there and not valid), stretches with no record, now and then a second
// record of an hour, complete, that counts for nothing. The expected
// counts come from what was generated, hour by hour.
struct GeneratedFile {
  std::string text;
  Counts counts;
  std::vector<std::string> quarters;
};

GeneratedFile generatedFile(std::uint64_t seed) {
  testing::Numbers numbers{seed};
  // The records run from 1988-11-01 to 1990-02-14: the period is the
  // quarters 1988 Q4 to 1990 Q1, its first month and last weeks absent.
  const std::chrono::sys_days periodStart = dayOf(1988, 10, 1);
  const std::chrono::sys_days first = dayOf(1988, 11, 1);
  const std::chrono::sys_days last = dayOf(1990, 2, 14);
  const std::chrono::sys_days periodEnd = dayOf(1990, 4, 1);
  const int hours = static_cast<int>((periodEnd - periodStart).count()) * 24;
  std::vector<std::uint8_t> missing(static_cast<std::size_t>(hours), 0x3f);
  std::array<bool, 6> open{};
  bool absent = false;
  GeneratedFile file;
  for (int hour = 0; hour < hours; ++hour) {
    const std::chrono::sys_days day = dayOfHour(periodStart, hour);
    if (day < first || day > last) continue;
    const bool edge = (day == first && hour % 24 == 0) || (day == last && hour % 24 == 23);
    absent = !edge && (absent ? numbers.chance(960) : numbers.chance(3));
    if (absent) continue;
    std::string fields(testing::completeFields);
    std::uint8_t mask = 0;
    for (std::size_t field = 0; field < 6; ++field) {
      open[field] = open[field] ? numbers.chance(700) : numbers.chance(40);
      if (!open[field]) continue;
      mask = static_cast<std::uint8_t>(mask | 1u << field);
      fields.replace(static_cast<std::size_t>(fieldStarts[field]),
                     static_cast<std::size_t>(fieldWidths[field]),
                     static_cast<std::size_t>(fieldWidths[field]), ' ');
      // Some are there and not valid: a direction past 36, a wind speed
      // whose card code is blank.
      if (field == 1 && numbers.chance(300)) fields.replace(3, 2, "40");
      if (field == 2 && numbers.chance(300)) fields.replace(5, 3, "5  ");
    }
    missing[static_cast<std::size_t>(hour)] = mask;
    const std::chrono::year_month_day date{day};
    const auto line = [&](std::string_view text) {
      file.text +=
          observationLine(14735, static_cast<int>(date.year()),
                          static_cast<int>(static_cast<unsigned>(date.month())),
                          static_cast<int>(static_cast<unsigned>(date.day())), hour % 24, text) +
          "\r\n";
    };
    line(fields);
    if (numbers.chance(5)) line(testing::completeFields);
  }
  for (std::size_t field = 0; field < 6; ++field) {
    int start = -1;
    for (int hour = 0; hour <= hours; ++hour) {
      const bool gone = hour < hours && (missing[static_cast<std::size_t>(hour)] >> field & 1) != 0;
      if (gone && start < 0) start = hour;
      if (!gone && start >= 0) {
        ++file.counts[{static_cast<int>(field), quarterOf(dayOfHour(periodStart, start)),
                       lengthClassOf(hour - start)}];
        start = -1;
      }
    }
  }
  file.quarters = {"1988 Q4", "1989 Q1", "1989 Q2", "1989 Q3", "1989 Q4", "1990 Q1"};
  return file;
}

TEST(GapInventory, BothProgramsFilesAreAnIndependentCountOfAGeneratedFile) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const GeneratedFile file = generatedFile(seed);
    // Every class shows up, or the test would not show it counted.
    std::array<int, 5> classes{};
    for (const auto& [key, count] : file.counts)
      classes[static_cast<std::size_t>(std::get<2>(key))] += count;
    for (const int count : classes) EXPECT_GT(count, 0);
    const std::string expected = csvOf(file.counts, file.quarters);
    const std::array<std::string, 2> files = gapFiles(file.text);
    EXPECT_EQ(files[0], expected);
    EXPECT_EQ(files[1], expected);
  }
}

// June 1-14 of 1989, complete but for two hours of temperature each of
// the first 12 days, three of ceiling on the 13th and two of total cover
// on the 14th: none of them filled, as none is a single hour.
std::string twoWeeksOfStretches() {
  std::string text;
  for (int day = 1; day <= 14; ++day) {
    for (int hour = 0; hour < 24; ++hour) {
      std::string_view fields = testing::completeFields;
      if (day <= 12 && (hour == 5 || hour == 6)) fields = "10027 12    8 4";
      if (day == 13 && hour >= 5 && hour <= 7) fields = "   27 12 45 8 4";
      if (day == 14 && (hour == 5 || hour == 6)) fields = "10027 12 45   4";
      text += testing::at(day, hour, fields);
    }
  }
  return text;
}

std::string temperatureLines(int first, int last) {
  std::string lines;
  for (int day = first; day <= last; ++day) {
    const std::string date = (day < 10 ? "1989-06-0" : "1989-06-") + std::to_string(day);
    lines += "    temperature " + date + " 05 to " + date + " 06, 2 hours\r\n";
  }
  return lines;
}

// Each group its heading and count, its stretches under it in time order,
// the first ten of all (every one with --all), and a group past them its
// heading alone.
TEST(GapInventory, LeftForJudgementIsGroupedByFieldAndLength) {
  const std::string heading = "missing values left for judgement: 14 stretches\r\n"
                              "  ceiling, 3-6 hours: 1 stretch\r\n"
                              "    ceiling 1989-06-13 05 to 1989-06-13 07, 3 hours\r\n"
                              "  temperature, 2 hours: 12 stretches\r\n";
  const struct {
    std::vector<std::string> options;
    std::string list;
  } cases[] = {
      {{},
       heading + temperatureLines(1, 9) + "    and 3 more\r\n" +
           "  total_cover, 2 hours: 1 stretch\r\n"},
      {{"--all"},
       heading + temperatureLines(1, 12) + "  total_cover, 2 hours: 1 stretch\r\n" +
           "    total_cover 1989-06-14 05 to 1989-06-14 06, 2 hours\r\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--threshold", "0"});
    const testing::FillFiles files = testing::fillFile(twoWeeksOfStretches(), options);
    const std::string& summary = files.run.standardOutput;
    EXPECT_EQ(summary.substr(summary.find("missing values left")), c.list)
        << testing::escapeBytes(summary);
  }
}

}  // namespace
}  // namespace talven
