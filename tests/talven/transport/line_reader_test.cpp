// Cutting byte streams into lines: line ends, lines across blocks, the
// Ctrl-Z/NUL filler at the end of a file, and very long lines.
#include "transport/line_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using testing::escapeBytes;

// Puts a byte stream in a scratch file and collects what takeNextLine yields until it returns
// false, then asks once more at the end. Both tests compare that list with the expected lines and
// repeat it with other block sizes, since where a block ends must not change a line.
// startLineReader has to come before the first takeNextLine, and every call gets the same room
// buffer.
std::vector<std::string> linesOf(const std::string& bytes, int blockSize) {
  testing::TempDir directory;
  testing::writeFile(directory.file("in"), bytes);
  platform::Handle file = platform::noHandle;
  EXPECT_FALSE(platform::openForReading(directory.file("in").c_str(), file).failed());
  LineReader reader;
  startLineReader(reader, file, blockSize);
  std::array<char, fileBlockSize> room;
  std::vector<std::string> lines;
  ReadLine line;
  while (takeNextLine(reader, "in", room, line)) lines.emplace_back(line.characters);
  EXPECT_FALSE(takeNextLine(reader, "in", room, line)) << "the end stays the end";
  platform::closeHandle(file);
  return lines;
}

struct StreamCase {
  std::string bytes;
  std::vector<std::string> lines;
};

std::string repeated(char c, size_t count) { return std::string(count, c); }

TEST(LineReader, CutsStreamsIntoLines) {
  // Built by count, because a NUL in a plain literal would end the text when std::string reads it.
  const std::string nul(1, '\0');
  // A line keeps at most 1024 characters: of 1500 x the last 476 are dropped, and z still follows
  // as its own line. Ctrl-Z and NUL are filler only if nothing else follows them; a single b after
  // 2000 NULs makes them a line, cut to 1024.
  const StreamCase cases[] = {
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
      {repeated('x', 1500) + "\nz", {repeated('x', 1024), "z"}},
      {repeated('x', 1023) + "\x1a", {repeated('x', 1023)}},
      {"a\n" + repeated('\0', 2000), {"a"}},
      {"a\n" + repeated('\0', 2000) + "b", {"a", repeated('\0', 1024)}},
      {repeated('x', 1020) + "\r\n\x1a\x1a\x1a\x1a\x1a\x1a", {repeated('x', 1020)}},
  };
  for (const StreamCase& c : cases) {
    // Blocks of 1 put a boundary between every two bytes, so also between CR and LF.
    for (const int blockSize : {fileBlockSize, keyboardBlockSize, 1}) {
      EXPECT_EQ(linesOf(c.bytes, blockSize), c.lines)
          << escapeBytes(c.bytes.substr(0, 40)) << " in blocks of " << blockSize;
    }
  }
}

TEST(LineReader, ReadsLinesThatSpanBlocks) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int index = 0; index < 200; ++index) {
    expected.push_back(std::to_string(index) + repeated('-', static_cast<size_t>(index % 37)));
    bytes += expected.back() + (index % 2 == 0 ? "\r\n" : "\n");
  }
  EXPECT_EQ(linesOf(bytes, fileBlockSize), expected);
  // The longest line, 147 with its 36 dashes and LF, takes 40 bytes and so touches at least six
  // blocks of 7.
  EXPECT_EQ(linesOf(bytes, 7), expected);
}

}  // namespace
}  // namespace talven
