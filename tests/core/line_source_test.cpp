// The line source must give the lines the line rules give over the whole
// stream held at once, whatever falls on a block's edge (line ends, end
// filler, lines longer than a block or the room), in talven's block sizes
// and talven-check's; and a read that fails comes back as a value.
#include "core/line_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;

struct Sizes {
  int block;  // bytes a read asks for
  int room;   // bytes a line across blocks keeps
};

constexpr Sizes talvenFile{1024, 1024};
constexpr Sizes talvenPipe{132, 4096};
constexpr Sizes checkFile{65536, 4096};
constexpr Sizes oneByte{1, 1024};

std::vector<std::string> linesRead(const std::string& bytes, Sizes sizes) {
  testing::TempDir directory;
  testing::writeFile(directory.file("in"), bytes);
  platform::Handle file = platform::noHandle;
  EXPECT_FALSE(platform::openForReading(directory.file("in").c_str(), file).failed());
  std::vector<char> block(static_cast<size_t>(sizes.block));
  std::vector<char> room(static_cast<size_t>(sizes.room));
  LineSource source;
  startLineSource(source, file, block, room);
  std::vector<std::string> lines;
  NextLine next;
  while ((next = nextLine(source)).outcome == LineOutcome::line) {
    lines.emplace_back(next.characters);
  }
  EXPECT_EQ(next.outcome, LineOutcome::end);
  EXPECT_EQ(nextLine(source).outcome, LineOutcome::end) << "the end stays the end";
  platform::closeHandle(file);
  return lines;
}

// The rules over the stream held whole; a line keeps at most `kept` bytes.
std::vector<std::string> linesByTheRules(std::string_view bytes, int kept) {
  std::vector<std::string> lines;
  while (const std::optional<std::string_view> line = takeLine(bytes)) {
    lines.emplace_back(line->substr(0, static_cast<size_t>(kept)));
  }
  return lines;
}

std::vector<std::string> keptOf(std::vector<std::string> lines, int kept) {
  for (std::string& line : lines) line.resize(std::min(line.size(), static_cast<size_t>(kept)));
  return lines;
}

std::string repeated(char c, size_t count) { return std::string(count, c); }

TEST(LineSource, CutsStreamsIntoLines) {
  const std::string nul(1, '\0');
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"ab\rcd\nef\n", {"ab", "ef"}},
      {"a\n\x1a", {"a"}},
      {"a\n\x1a" + nul + "\x1a", {"a"}},
      {"a\x1a", {"a"}},
      {"a\r\x1a", {"a"}},
      {"\x1a\nb", {"\x1a", "b"}},
      {"a\x1a\x1a"
       "b\n",
       {"a\x1a\x1a"
        "b"}},
      {"a\n" + nul + "b", {"a", nul + "b"}},
      {repeated('x', 1023) + "\ny\n", {repeated('x', 1023), "y"}},
      {repeated('x', 1024) + "\ny", {repeated('x', 1024), "y"}},
      {repeated('x', 1500) + "\nz", {repeated('x', 1500), "z"}},
      {repeated('x', 1023) + "\x1a", {repeated('x', 1023)}},
      {"a\n" + repeated('\0', 2000), {"a"}},
      {"a\n" + repeated('\0', 2000) + "b", {"a", repeated('\0', 2000) + "b"}},
      {repeated('x', 1020) + "\r\n\x1a\x1a\x1a\x1a\x1a\x1a", {repeated('x', 1020)}},
  };
  for (const auto& c : cases) {
    for (const Sizes sizes : {talvenFile, talvenPipe, checkFile, oneByte}) {
      EXPECT_EQ(linesRead(c.bytes, sizes), keptOf(c.lines, sizes.room))
          << escapeBytes(c.bytes.substr(0, 40)) << " in blocks of " << sizes.block;
    }
  }
}

// A line inside one block comes whole; one across blocks keeps the room's
// bytes, and is read through to its end all the same.
TEST(LineSource, KeepsTheRoomOfALineAcrossBlocks) {
  const std::string bytes = repeated('a', 100) + "\n" + repeated('b', 70000) + "\nc\n";
  EXPECT_EQ(linesRead(bytes, checkFile),
            (std::vector<std::string>{repeated('a', 100), repeated('b', 4096), "c"}));
  EXPECT_EQ(linesRead(bytes, talvenFile),
            (std::vector<std::string>{repeated('a', 100), repeated('b', 1024), "c"}));
}

TEST(LineSource, GivesTheLinesOfTheLineRulesOnTheBlocksEdges) {
  const std::string record = "147358901010010027 12 45 8 4";
  const std::string block(65536, 'x');
  const std::string cases[] = {
      record + "\r\n" + record + "\n" + record,
      record + "\x1a\0\x1a" + std::string(1, '\0'),
      "\r\r\n\n" + record + "\rtail\n",
      std::string(65535, 'a') + "\n" + record + "\n",    // a line end on the block's edge
      std::string(65534, 'a') + "\r\n" + record,         // CR and LF either side of it
      block + "\n" + record + "\n",                      // a line as long as a block
      block + block + "tail",                            // the last, longer than two
      record + "\n" + block + std::string(70000, '\0'),  // long data, then filler
      record + "\n" + std::string(5000, '\x1a'),         // a last line of filler alone
      record + "\n" + std::string(100, 'y') + std::string(80000, '\0'),
  };
  for (const std::string& bytes : cases) {
    for (const Sizes sizes : {talvenFile, checkFile}) {
      SCOPED_TRACE("bytes " + std::to_string(bytes.size()) + ", blocks of " +
                   std::to_string(sizes.block));
      EXPECT_EQ(keptOf(linesRead(bytes, sizes), sizes.room), linesByTheRules(bytes, sizes.room));
    }
  }
}

// Whole files of records with every kind of line end and filler mixed in,
// so that the lines fall on the blocks' edges at every offset.
TEST(LineSource, GivesTheLinesOfTheLineRulesOverManyBlocks) {
  const std::string record = "147358901010010027 12 45 8 4";
  std::mt19937 random(1989);
  const std::string pieces[] = {record + "\r\n", record + "\n",        "\n",   "\r\n", "short\n",
                                record + "x\n",  std::string(1, '\0'), "\x1a", "\r"};
  for (int file = 0; file < 8; ++file) {
    std::string bytes;
    while (bytes.size() < 200000) bytes += pieces[random() % std::size(pieces)];
    for (const Sizes sizes : {talvenFile, talvenPipe, checkFile, Sizes{7, 1024}}) {
      EXPECT_EQ(linesRead(bytes, sizes), linesByTheRules(bytes, sizes.room))
          << "file " << file << ", blocks of " << sizes.block;
    }
  }
}

// The short path takes exactly the whole lines, and leaves every other
// line to nextLine.
TEST(LineSource, TakesWholeLinesOnTheShortPath) {
  std::array<char, 64> block{};
  const std::string bytes = "abcdefgh\r\nabcdefgh\nabcdefgh\rx\nabcdefgh";
  std::copy(bytes.begin(), bytes.end(), block.begin());
  LineSource source;
  startLineSource(source, platform::noHandle, block, block);
  source.end = block.data() + bytes.size();
  for (int line = 0; line < 2; ++line) {
    const char* whole = takeWholeLine(source, 8);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string_view(whole, 8), "abcdefgh");
  }
  EXPECT_EQ(takeWholeLine(source, 8), nullptr);
  EXPECT_EQ(source.next - block.data(), 19) << "a line with a lone CR is no whole line";
  EXPECT_EQ(nextLine(source).characters, "abcdefgh");
  EXPECT_EQ(takeWholeLine(source, 8), nullptr) << "nor is the last, without its line end";
}

// A read that fails is a value, not a stop: here a handle open only for
// writing.
TEST(LineSource, GivesAFailedReadAsAValue) {
  testing::TempDir directory;
  platform::Handle file = platform::noHandle;
  ASSERT_FALSE(platform::openForWriting(directory.file("out").c_str(), file).failed());
  std::array<char, 16> block;
  LineSource source;
  startLineSource(source, file, block, block);
  const NextLine next = nextLine(source);
  EXPECT_EQ(next.outcome, LineOutcome::failed);
  EXPECT_TRUE(next.failure.failed());
  EXPECT_FALSE(platform::failureReason(next.failure).empty());
  platform::closeHandle(file);
}

}  // namespace
}  // namespace talven
