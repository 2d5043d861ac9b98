/*
 * Checks SHA-256 at two levels: whole digests against known answers, with the message fed in
 * pieces of several sizes, and block compression alone, where two implementations start from the
 * same state and must end in the same one. The second check is skipped on processors without the
 * instructions.
 */
#include "core/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/sha256_blocks.h"

namespace talven {
namespace {

// The piece must be above 0, or the loop would not advance. The last piece may be shorter, and an
// empty message reaches finishAsHex with no add at all.
std::string digestOf(std::string_view bytes, std::size_t piece) {
  Sha256 hash;
  for (std::size_t at = 0; at < bytes.size(); at += piece) hash.add(bytes.substr(at, piece));
  return hash.finishAsHex();
}

TEST(Sha256, DigestsTheStandardsExamplesFedInAnyPieces) {
  const std::string million(1000000, 'a');
  struct Case {
    std::string_view bytes;
    std::string_view digest;
  } const cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Sizes 63, 64 and 65 put the cuts just before, on and just after the 64-byte block's edge.
  for (const Case& c : cases)
    for (std::size_t piece : {1, 7, 63, 64, 65, 4096})
      EXPECT_EQ(digestOf(c.bytes, piece), c.digest) << c.bytes.size() << " bytes by " << piece;
}

// The processor's instructions, where it has them, give the portable
// arithmetic's state for every block.
TEST(Sha256, ProcessorsInstructionsAgreeWithThePortableArithmetic) {
  if (!processorHasShaInstructions()) GTEST_SKIP() << "no SHA instructions on this processor";
  // The fixed seed repeats the same blocks on each run.
  std::mt19937 random(1994);
  unsigned char blocks[64 * 5];
  for (int round = 0; round < 200; ++round) {
    for (unsigned char& byte : blocks) byte = static_cast<unsigned char>(random());
    Sha256State portable{}, instructions{};
    for (std::size_t word = 0; word < 8; ++word)
      portable[word] = instructions[word] = static_cast<std::uint32_t>(random());
    // One to five blocks a call, so the state is also carried from block to block.
    const std::size_t count = 1 + round % 5;
    compressBlocksPortably(portable, blocks, count);
    compressBlocksWithShaInstructions(instructions, blocks, count);
    EXPECT_EQ(portable, instructions) << "round " << round;
  }
}

}  // namespace
}  // namespace talven
