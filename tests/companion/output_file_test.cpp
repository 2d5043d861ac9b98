// The companions' output file: its bytes whole, whatever the sizes they
// come in; a digested file's digest is that of every byte, on the run's own
// thread and past the threshold where the relay's threads take over; files
// committed together go in place in the order given, and none when one
// failed.
#include "companion/output_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sha256.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace talven {
namespace {

using companion::OutputFile;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

std::string digestOf(const std::string& bytes) {
  Sha256 digest;
  digest.add(bytes);
  return digest.finishAsHex();
}

// Bytes in pieces of many sizes, some larger than a block.
std::string piecesWritten(OutputFile& file, std::size_t total) {
  std::string written;
  for (std::size_t piece = 1; written.size() < total; piece = piece * 7 % 300007 + 1) {
    const std::string bytes(std::min(piece, total - written.size()),
                            static_cast<char>('a' + written.size() % 26));
    writeOutput(file, bytes);
    written += bytes;
  }
  return written;
}

TEST(OutputFile, EveryByteIsWrittenAndADigestedFileDigestsThemAll) {
  // The second size passes the four megabytes after which the relay's
  // threads digest and write.
  for (const std::size_t total : {std::size_t{100000}, std::size_t{6} << 20}) {
    for (const bool digested : {false, true}) {
      const TempDir dir;
      OutputFile file;
      file.digested = digested;
      ASSERT_TRUE(openOutputFile(dir.file("out.dat"), file));
      const std::string written = piecesWritten(file, total);
      ASSERT_TRUE(closeOutputFile(file));
      EXPECT_EQ(readFile(dir.file("out.dat")) == written, true) << total;
      EXPECT_EQ(file.digestText, digested ? digestOf(written) : "") << total;
    }
  }
}

TEST(OutputFile, FilesCommittedTogetherGoInPlaceOnlyWhenAllAreComplete) {
  const TempDir dir;
  writeFile(dir.file("log.csv"), "earlier log\n");
  std::vector<OutputFile> files(2);
  ASSERT_TRUE(openOutputFile(dir.file("out.dat"), files[0]));
  ASSERT_TRUE(openOutputFile(dir.file("log.csv"), files[1]));
  writeOutput(files[0], "output\n");
  writeOutput(files[1], "log\n");
  files[0].whole.failure = platform::interruptedCall();
  const std::vector<OutputFile*> order{&files[1], &files[0]};
  EXPECT_EQ(companion::commitOutputFiles(order), 1u);
  EXPECT_EQ(files[0].failure.kind, platform::FailureKind::interrupted);
  EXPECT_EQ(readFile(dir.file("log.csv")), "earlier log\n");

  std::vector<OutputFile> again(2);
  ASSERT_TRUE(openOutputFile(dir.file("out.dat"), again[0]));
  ASSERT_TRUE(openOutputFile(dir.file("log.csv"), again[1]));
  writeOutput(again[0], "output\n");
  writeOutput(again[1], "log\n");
  const std::vector<OutputFile*> both{&again[1], &again[0]};
  EXPECT_EQ(companion::commitOutputFiles(both), 2u);
  EXPECT_EQ(readFile(dir.file("log.csv")), "log\n");
  EXPECT_EQ(readFile(dir.file("out.dat")), "output\n");
}

}  // namespace
}  // namespace talven
