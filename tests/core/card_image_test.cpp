// The layout of one card-image line: which column holds what, the blank
// stretches between the fields, asterisks for integers that do not fit
// (laid out in the record's columns, which lead the card), and the full 79
// columns even when the last one is blank. And a card read back: every
// field of the record it was laid out from.
#include "core/card_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/surface_record.h"
#include "support/card_text.h"
#include "support/program_runner.h"

namespace talven {
namespace {

using testing::escapeBytes;

// A card's parts: the record whose columns lead it and give its wind
// direction, and the codes.
struct Card {
  SurfaceRecord record;
  CardCodes codes;
};

std::string lineOf(const Card& card) {
  RecordColumns columns;
  layOutRecord(card.record, columns.data());
  CardImageLine line;
  placeCardColumns(line.data(), columns.data(), card.codes);
  return std::string(line.data(), line.size());
}

Card record(std::int32_t station, std::int32_t year, std::int32_t month, std::int32_t day,
            std::int32_t hour) {
  Card card;
  card.record.station = station;
  card.record.year = year;
  card.record.month = month;
  card.record.day = day;
  card.record.hour = hour;
  card.record.ceiling = {'1', '0', '0'};
  card.record.windDirection = {'2', '7'};
  card.codes.windSpeed = {'1', '2'};
  card.codes.temperature = {' ', {'4', '5'}};
  card.codes.totalCover = '8';
  card.codes.opaqueCover = '4';
  return card;
}

TEST(CardImage, DateColumnsAreThirteenDigitsOrAsterisksForWhatDoesNotFit) {
  const struct {
    Card card;
    const char* columns;
  } cases[] = {
      {record(7, 89, 1, 2, 0), "0000789010200"},
      {record(0, 0, 0, 0, 0), "0000000000000"},
      {record(99999, 99, 12, 31, 23), "9999999123123"},
      {record(12345, 80, 1, 2, 23), "1234580010223"},
      {record(-1, 80, 1, 2, 3), "*****80010203"},
      {record(100000, 80, 1, 2, 3), "*****80010203"},
      {record(std::numeric_limits<std::int32_t>::min(), 80, 1, 2, 3), "*****80010203"},
      {record(std::numeric_limits<std::int32_t>::max(), 80, 1, 2, 3), "*****80010203"},
      {record(14732, 100, 1, 2, 3), "14732**010203"},
      {record(14732, 80, -1, 2, 3), "1473280**0203"},
      {record(14732, 80, 1, 999, 3), "147328001**03"},
      {record(14732, 80, 1, 2, -5), "14732800102**"},
      {record(-9, -1, -1, -1, -1), "*************"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(lineOf(entry.card),
              testing::cardLine(entry.columns, "100", "27", "12", " 45", '8', '4'))
        << "columns 1-13 should be " << entry.columns;
  }
}

TEST(CardImage, EveryFieldStandsInItsOwnColumns) {
  Card card = record(14732, 80, 1, 1, 5);
  card.record.ceiling = {'a', 'b', 'c'};
  card.record.windDirection = {'d', 'e'};
  card.codes.windSpeed = {'f', 'g'};
  card.codes.temperature = {'h', {'i', 'j'}};
  card.codes.totalCover = 'k';
  card.codes.opaqueCover = 'l';
  const std::string line = lineOf(card);
  EXPECT_EQ(line, testing::cardLine("1473280010105", "abc", "de", "fg", "hij", 'k', 'l'));
  ASSERT_EQ(line.size(), 79u);
  // Counted the way a card reader counts: column 1 is the first.
  auto column = [&](int number) { return line[static_cast<std::size_t>(number - 1)]; };
  EXPECT_EQ(column(14), 'a');
  EXPECT_EQ(column(16), 'c');
  EXPECT_EQ(column(39), 'd');
  EXPECT_EQ(column(41), 'f');
  EXPECT_EQ(column(42), 'g');
  EXPECT_EQ(column(47), 'h');
  EXPECT_EQ(column(48), 'i');
  EXPECT_EQ(column(49), 'j');
  EXPECT_EQ(column(56), 'k');
  EXPECT_EQ(column(79), 'l');
  const std::pair<int, int> blankStretches[] = {{17, 38}, {43, 46}, {50, 55}, {57, 78}};
  for (const auto& [first, last] : blankStretches) {
    for (int number = first; number <= last; ++number) {
      EXPECT_EQ(column(number), ' ') << "column " << number;
    }
  }
}

TEST(CardImage, CodedFieldsAreCopiedAsTheyStand) {
  Card missing = record(14732, 80, 1, 1, 6);
  missing.record.ceiling = {' ', ' ', ' '};
  missing.record.windDirection = {' ', ' '};
  missing.codes.windSpeed = {' ', ' '};
  missing.codes.temperature.tail = {' ', ' '};
  missing.codes.totalCover = ' ';
  missing.codes.opaqueCover = ' ';
  // A blank last column is still written: every line has 79 characters.
  const std::string blankEnd = lineOf(missing);
  EXPECT_EQ(blankEnd, "1473280010106" + std::string(66, ' '));
  EXPECT_EQ(blankEnd.size(), 79u);
  EXPECT_EQ(blankEnd.back(), ' ');

  Card coded = record(23183, 81, 12, 31, 23);
  coded.record.ceiling = {'-', '-', '-'};
  coded.record.windDirection = {'3', '6'};
  coded.codes.windSpeed = {' ', '9'};
  coded.codes.temperature = {'-', {'0', '5'}};
  coded.codes.totalCover = '-';
  coded.codes.opaqueCover = '0';
  EXPECT_EQ(escapeBytes(lineOf(coded)),
            escapeBytes(testing::cardLine("2318381123123", "---", "36", " 9", "-05", '-', '0')));

  Card overpunched = record(14732, 80, 1, 1, 7);
  overpunched.codes.windSpeed = {'}', '0'};
  overpunched.codes.temperature = {'1', {'0', '5'}};
  overpunched.codes.totalCover = ' ';
  overpunched.codes.opaqueCover = '7';
  EXPECT_EQ(escapeBytes(lineOf(overpunched)),
            escapeBytes(testing::cardLine("1473280010107", "100", "27", "}0", "105", ' ', '7')));
}

std::string rightAligned(std::int32_t value, std::size_t width, char fill = ' ') {
  const std::string digits = std::to_string(value);
  return std::string(width - digits.size(), fill) + digits;
}

// Observations whose every field holds a value a card carries, written as
// archives write them, each value of each field among them; each is
// expanded to its card and the card read back.
TEST(CardImage, ReadsBackEveryFieldOfTheObservationItWasLaidOutFrom) {
  const char* const ceilings[] = {"---", "000", "050", "070", "999", "   "};
  for (int index = 0; index < 2200; ++index) {
    const std::int32_t station = index * 7919 % 100000;
    const std::int32_t year = index % 100;
    const std::int32_t month = index / 7 % 100;
    const std::int32_t day = index / 11 % 100;
    const std::int32_t hour = index / 3 % 100;
    const std::string ceiling = ceilings[index % 6];
    const std::int32_t direction = index % 100;
    const std::int32_t speed = index % 200;
    const std::int32_t temperature = -99 + index * 3 % 1099;
    const std::int32_t total = index % 11;
    const std::int32_t opaque = index / 11 % 11;
    const std::string observation =
        rightAligned(station, 5, '0') + rightAligned(year, 2, '0') + rightAligned(month, 2, '0') +
        rightAligned(day, 2, '0') + rightAligned(hour, 2, '0') + ceiling +
        rightAligned(direction, 2) + rightAligned(speed, 3) + rightAligned(temperature, 3) +
        rightAligned(total, 2) + rightAligned(opaque, 2);
    CardImageLine card;
    ASSERT_FALSE(encodeCard(observation.data(), card)) << observation;
    const std::string line(card.data(), card.size());
    SCOPED_TRACE(observation + " as " + line);
    for (const std::string& read :
         {line, line + "X", line.substr(0, line.find_last_not_of(' ') + 1)}) {
      const CardReading reading = decodeCard(read);
      EXPECT_EQ(reading.station, station);
      EXPECT_EQ(reading.year, year);
      EXPECT_EQ(reading.month, month);
      EXPECT_EQ(reading.day, day);
      EXPECT_EQ(reading.hour, hour);
      EXPECT_EQ(std::string(asView(reading.ceiling)), ceiling);
      EXPECT_EQ(reading.windDirection, direction);
      EXPECT_EQ(reading.windSpeed, speed);
      EXPECT_EQ(reading.temperature, temperature);
      EXPECT_EQ(reading.totalCover, total);
      EXPECT_EQ(reading.opaqueCover, opaque);
    }
  }
}

// What a card cannot carry reads as no number: asterisks for a date field
// too wide, blank codes for missing values.
TEST(CardImage, FieldsACardDoesNotCarryReadAsNoNumber) {
  const std::string card = testing::cardLine("*****80**0203", "   ", "  ", "  ", "   ", ' ', ' ');
  const CardReading reading = decodeCard(card);
  EXPECT_EQ(reading.station, std::nullopt);
  EXPECT_EQ(reading.year, 80);
  EXPECT_EQ(reading.month, std::nullopt);
  EXPECT_EQ(reading.hour, 3);
  EXPECT_EQ(std::string(asView(reading.ceiling)), "   ");
  EXPECT_EQ(reading.windDirection, std::nullopt);
  EXPECT_EQ(reading.windSpeed, std::nullopt);
  EXPECT_EQ(reading.temperature, std::nullopt);
  EXPECT_EQ(reading.totalCover, std::nullopt);
  EXPECT_EQ(reading.opaqueCover, std::nullopt);
  EXPECT_EQ(decodeCard("").station, std::nullopt);
}

}  // namespace
}  // namespace talven
