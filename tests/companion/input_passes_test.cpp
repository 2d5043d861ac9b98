// The input read in passes: every pass gives the same lines with their
// offsets, a line fetched by its offset is the line the pass gave, the
// first pass's digest is the digest of every byte, and a file read from
// where standard input stood begins there.
#include "companion/input_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sha256.h"
#include "core/surface_record.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using companion::PassInput;
using companion::ScannedLine;
using testing::TempDir;
using testing::writeFile;

struct Seen {
  std::string characters;
  std::uint64_t offset = 0;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> onePass(const PassInput& input, companion::BlockRelay* digest = nullptr) {
  companion::InputPass pass;
  EXPECT_FALSE(companion::startPass(pass, input, digest).failed());
  std::vector<Seen> lines;
  const NextLine last =
      companion::scanLines(pass, surfaceRecordWidth, [&lines](const ScannedLine& line) {
        lines.push_back({std::string(line.characters), line.offset});
      });
  EXPECT_EQ(last.outcome, LineOutcome::end);
  return lines;
}

void openPrepared(PassInput& input, const std::string& name) {
  ASSERT_FALSE(companion::openPassInput(input, name).failed());
  ASSERT_FALSE(companion::preparePassInput(input).failed());
  ASSERT_FALSE(companion::findDataEnd(input).failed());
}

// Whole lines, short and long ones, LF and CR LF, a last line without its
// end, then the end filler.
std::string mixedLines() {
  std::string text;
  for (int line = 0; line < 5000; ++line) {
    text += line % 7 == 0 ? std::string(5 + line % 40, 'x') : std::string(28, 'a' + line % 26);
    text += line % 3 == 0 ? "\n" : "\r\n";
  }
  return text + "last" + "\x1a\x1a";
}

TEST(InputPasses, EveryPassGivesTheLinesAndTheFirstPassDigestsEveryByte) {
  const TempDir dir;
  const std::string text = mixedLines();
  writeFile(dir.file("in.dat"), text);
  PassInput input;
  openPrepared(input, dir.file("in.dat"));
  const companion::PassInputClosed closed{input};
  EXPECT_EQ(input.size, text.size());
  EXPECT_EQ(input.dataEnd, text.size() - 2);
  companion::BlockRelay digest;
  const std::vector<Seen> first = onePass(input, &digest);
  Sha256 expected;
  expected.add(text);
  EXPECT_EQ(digest.finishAsHex(), expected.finishAsHex());
  EXPECT_EQ(first.size(), 5001u);
  EXPECT_EQ(onePass(input), first);

  // Each line again by its offset, in order and out of it.
  companion::LineFetcher fetcher;
  companion::startFetcher(fetcher, input, surfaceRecordWidth);
  for (std::size_t index = 0; index < first.size(); index += index % 2 == 0 ? 1 : 997) {
    for (const std::size_t at : {index, first.size() - 1 - index}) {
      ScannedLine line;
      ASSERT_FALSE(companion::fetchLine(fetcher, first[at].offset, line).failed());
      EXPECT_EQ(line.characters, first[at].characters) << "line " << at + 1;
      const std::size_t end = first[at].offset + line.characters.size();
      EXPECT_EQ(line.endsInCrLf, text.compare(end, 2, "\r\n") == 0);
    }
  }
}

TEST(InputPasses, AFileIsReadFromWhereItsStandardInputStood) {
  const TempDir dir;
  writeFile(dir.file("in.dat"), "skipped\nfirst\nsecond\n");
  platform::Handle handle = platform::noHandle;
  ASSERT_FALSE(platform::openForReading(dir.file("in.dat").c_str(), handle).failed());
  ASSERT_FALSE(platform::moveToPosition(handle, 8).failed());
  PassInput input;
  input.name = "in.dat";
  input.source = handle;
  ASSERT_FALSE(companion::preparePassInput(input).failed());
  EXPECT_EQ(input.start, 8u);
  EXPECT_EQ(input.size, 13u);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<Seen> lines = onePass(input);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].characters, "first");
    EXPECT_EQ(lines[1].offset, 6u);
  }
  char first[4];
  int count = 0;
  ASSERT_FALSE(companion::readFirstBytes(input, first, count).failed());
  EXPECT_EQ(std::string(first, static_cast<std::size_t>(count)), "firs");
  platform::closeHandle(handle);
}

}  // namespace
}  // namespace talven
