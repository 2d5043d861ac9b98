// The check reads a file block by block; its lines must be the ones the
// line rules give over the whole file held at once, whatever falls on a
// block's edge: line ends, end filler, lines longer than a block.
#include "check/rules_adapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/line_rules.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace talven::check {
namespace {

// A line longer than a block keeps its first characters, at least these.
constexpr std::size_t keptCharacters = 4096;

std::vector<std::string> linesByTheRules(std::string_view bytes) {
  std::vector<std::string> lines;
  while (const std::optional<std::string_view> line = takeLine(bytes)) {
    lines.emplace_back(line->substr(0, keptCharacters));
  }
  return lines;
}

std::vector<std::string> linesReadInBlocks(const std::string& bytes) {
  testing::TempDir dir;
  const std::string name = dir.file("obs.dat");
  testing::writeFile(name, bytes);
  platform::Handle handle = platform::noHandle;
  EXPECT_FALSE(platform::openForReading(name.c_str(), handle).failed());
  const auto source = std::make_unique<LineSource>();
  startLineSource(*source, handle);
  std::vector<std::string> lines;
  std::string_view characters;
  RuleFailure reason;
  LineOutcome outcome;
  while ((outcome = nextLine(*source, characters, reason)) == LineOutcome::line) {
    lines.emplace_back(characters.substr(0, keptCharacters));
    EXPECT_EQ(source->linesRead, static_cast<int>(lines.size()));
  }
  EXPECT_EQ(outcome, LineOutcome::end);
  platform::closeHandle(handle);
  return lines;
}

const std::string record = "147358901010010027 12 45 8 4";

TEST(LineSource, GivesTheLinesOfTheLineRules) {
  const std::string block(65536, 'x');
  const std::string cases[] = {
      "",
      record,
      record + "\r\n" + record + "\n" + record,
      record + "\r\n\x1a\x1a",
      record + "\x1a\0\x1a" + std::string(1, '\0'),
      record + "\n\x1a\n\x1a",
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
    SCOPED_TRACE("bytes " + std::to_string(bytes.size()));
    EXPECT_EQ(linesReadInBlocks(bytes), linesByTheRules(bytes));
  }
}

// Whole files of records with every kind of line end and filler mixed in,
// so that the lines fall on the blocks' edges at every offset.
TEST(LineSource, GivesTheLinesOfTheLineRulesOverManyBlocks) {
  std::mt19937 random(1989);
  const std::string pieces[] = {record + "\r\n", record + "\n",        "\n",   "\r\n", "short\n",
                                record + "x\n",  std::string(1, '\0'), "\x1a", "\r"};
  for (int file = 0; file < 8; ++file) {
    std::string bytes;
    while (bytes.size() < 200000) bytes += pieces[random() % std::size(pieces)];
    EXPECT_EQ(linesReadInBlocks(bytes), linesByTheRules(bytes)) << "file " << file;
  }
}

}  // namespace
}  // namespace talven::check
