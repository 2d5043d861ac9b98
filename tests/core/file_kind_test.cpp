// What a file is, from its first bytes: each kind from its own bytes, the
// card files talven writes (an hour talven-fill inserted included) as
// cards, lines of the archive only with a real date, a byte-order mark
// seen and passed over; and which line of a card file is an observation.
#include "core/file_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "support/file_bytes.h"

namespace talven {
namespace {

using testing::escapeBytes;

std::string repeated(std::string_view line, int times) {
  std::string text;
  for (int index = 0; index < times; ++index) text += line;
  return text;
}

// clang-format off
constexpr std::string_view observation = "1473589010102035 30 8 12  5 6\r\n";
constexpr std::string_view card =
    "1473589010102035                        0     8 1                             5\r\n";
// talven's card of an hour with every field blank: the station and the date.
constexpr std::string_view blankCard =
    "1473589010100                                                                  \r\n";
constexpr std::string_view archiveLine =
    "0227725300948462014010100004+41983-087900FM-12+020599999V0209999C000019999999N001600199-01111"
    "-01441102661ADDAA106002031AJ100033100030094GE19MSL   +99999+99999GF108991990990999999991991\n";
constexpr std::string_view archiveLineOfNoDay =
    "0227725300948462014023100004+41983-087900FM-12+020599999V0209999C000019999999N001600199-01111"
    "-01441102661ADDAA106002031AJ100033100030094GE19MSL   +99999+99999GF108991990990999999991991\n";
// clang-format on

TEST(FileKind, JudgesEachKindFromItsFirstBytes) {
  const std::string observations = repeated(observation, 3);
  const struct {
    std::string bytes;
    FileKind kind;
    bool byteOrderMark;
  } cases[] = {
      {"", FileKind::empty, false},
      {"\x1a\x1a\x1a", FileKind::empty, false},
      {"\x1F\x8B\x08\x00\x00\x00", FileKind::gzip, false},
      {"\xFF\xFE"
       "1\0"
       "4\0"
       "7\0",
       FileKind::utf16, false},
      {std::string("1\0"
                   "4\0"
                   "7\0\r\0\n\0",
                   10),
       FileKind::utf16, false},
      {std::string("\0"
                   "1\0"
                   "4\0"
                   "7",
                   7),
       FileKind::utf16, false},
      {observations, FileKind::observations, false},
      {"\xEF\xBB\xBF" + observations, FileKind::observations, true},
      {"\xEF\xBB\xBF" + repeated(card, 3), FileKind::cards, true},
      {repeated(card, 3), FileKind::cards, false},
      // a mended year: a hundred inserted hours first, then its records
      {repeated(blankCard, 150) + repeated(card, 5), FileKind::cards, false},
      // the cards' own vote, blank lines not counted, observations among them
      {repeated(card, 2) + "\r\n  \r\n" + std::string(observation), FileKind::cards, false},
      {repeated(observation, 2) + std::string(card), FileKind::observations, false},
      {repeated(archiveLine, 3), FileKind::surfaceArchive, false},
      {repeated(archiveLineOfNoDay, 3), FileKind::cards, false},
      {std::string("\x01\x02\x03\x04\n\x05\x06\x07\n", 9), FileKind::other, false},
      {"\r\n\r\n", FileKind::observations, false},
  };
  for (const auto& c : cases) {
    const FileJudgement judgement = judgeFileKind(c.bytes);
    EXPECT_EQ(judgement.kind, c.kind) << escapeBytes(c.bytes);
    EXPECT_EQ(judgement.byteOrderMark, c.byteOrderMark) << escapeBytes(c.bytes);
    EXPECT_FALSE(judgement.gzipped);
  }
}

// Only the first lines vote, and only whole ones: a sample that ends
// within a line says nothing of it.
TEST(FileKind, OnlyTheSamplesFirstWholeLinesVote) {
  std::string bytes = repeated(observation, fileKindVoteLines) + repeated(card, 400);
  EXPECT_EQ(judgeFileKind(bytes).kind, FileKind::observations);
  bytes = repeated(card, 2) + repeated(observation, 1);
  bytes += std::string(fileKindSampleBytes - bytes.size(), '9');
  ASSERT_EQ(bytes.size(), fileKindSampleBytes);
  EXPECT_EQ(judgeFileKind(bytes).kind, FileKind::cards);
}

TEST(FileKind, JudgesAGzipFileAgainOnWhatItHolds) {
  const FileJudgement held = judgeGzipContent(repeated(archiveLine, 2));
  EXPECT_EQ(held.kind, FileKind::surfaceArchive);
  EXPECT_TRUE(held.gzipped);
  EXPECT_EQ(judgeGzipContent(repeated(observation, 2)).kind, FileKind::observations);
}

TEST(FileKind, GivesTheTextFormTalvenMeets) {
  EXPECT_EQ(textFormOf(judgeFileKind(std::string(observation))), TextForm::plain);
  EXPECT_EQ(textFormOf(judgeFileKind("\xEF\xBB\xBF" + std::string(observation))),
            TextForm::utf8ByteOrderMark);
  EXPECT_EQ(textFormOf(judgeFileKind("\xFE\xFF\0"
                                     "1")),
            TextForm::utf16);
}

TEST(FileKind, TellsAnObservationAmongCardsByItsLengthAndValueColumns) {
  const struct {
    std::string_view characters;
    bool observation;
  } cases[] = {
      {"1473589010102035 30 8 12  5 6", false},  // 29 columns: a card
      {"1473589010102035 30 8 12  5", true},
      {"1473589010102035           6", true},   // column 28
      {"1473589010102035", false},              // a card cut short
      {"1473589010100               ", false},  // blank in 17-28
      {"147358901010  35", false},
      {"1473589010100                                                                  ", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isObservationAmongCards(c.characters), c.observation) << "'" << c.characters << "'";
  }
}

TEST(FileKind, TellsACardAmongObservationsByItsWindAndTemperatureColumns) {
  const struct {
    std::string_view characters;
    bool card;
  } cases[] = {
      {"1473589010102035 30 8 12  5 6", false},
      {"1473589010102035                      3", true},              // column 39
      {"1473589010102035                         5", true},           // column 42
      {"1473589010102035                          5", false},         // column 43
      {"1473589010102035                              8", true},      // column 47
      {"1473589010102035                                 8", false},  // column 50
  };
  for (const auto& c : cases) {
    EXPECT_EQ(looksLikeCard(c.characters), c.card) << "'" << c.characters << "'";
  }
}

TEST(FileKind, NamesTheKindsAProgramOfObservationsDoesNotRead) {
  EXPECT_EQ(fileKindRemedy(FileKind::gzip, "five.dat.gz"),
            "decompress it first (gzip -d five.dat.gz)");
  EXPECT_EQ(fileKindRemedy(FileKind::gzip, "-"), "decompress it first (gzip -d)");
  EXPECT_EQ(fileKindRemedy(FileKind::surfaceArchive, "x"), "read it with talven-import");
  EXPECT_EQ(fileKindRemedy(FileKind::utf16, "x"), "save it as plain text");
  EXPECT_EQ(fileKindDescription(FileKind::gzip), "is gzip-compressed");
  EXPECT_EQ(fileKindDescription(FileKind::observations), "");
  EXPECT_EQ(fileKindRemedy(FileKind::observations, "x"), "");
}

}  // namespace
}  // namespace talven
