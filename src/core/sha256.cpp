// The compression function over whole 64-byte blocks, the padding at the end.
#include "core/sha256.h"

#include "core/sha256_blocks.h"

#include <algorithm>
#include <cstring>

namespace talven {
namespace {

// The count must be from 1 to 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t rotateRight(std::uint32_t value, int count) {
  return (value >> count) | (value << (32 - count));
}

// Assembling the word from single bytes gives the same value on any host byte order and needs no
// alignment. The casts come before the shifts so that a byte of 0x80 or more is not shifted into
// the sign bit of an int.
std::uint32_t bigEndianWord(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::compressBlocks(const unsigned char* blocks, std::size_t count) {
  // The processor is asked once, on the first call, and the answer is kept for every later hash.
  static const bool instructions = processorHasShaInstructions();
  if (instructions) {
    compressBlocksWithShaInstructions(state_, blocks, count);
  } else {
    compressBlocksPortably(state_, blocks, count);
  }
}

void compressBlocksPortably(Sha256State& state, const unsigned char* blocks, std::size_t count) {
  for (std::size_t block = 0; block < count; ++block, blocks += 64) {
    std::array<std::uint32_t, 64> schedule;
    for (int index = 0; index < 16; ++index) schedule[index] = bigEndianWord(blocks + 4 * index);
    for (int index = 16; index < 64; ++index) {
      const std::uint32_t early = schedule[index - 15];
      const std::uint32_t late = schedule[index - 2];
      const std::uint32_t sigma0 = rotateRight(early, 7) ^ rotateRight(early, 18) ^ (early >> 3);
      const std::uint32_t sigma1 = rotateRight(late, 17) ^ rotateRight(late, 19) ^ (late >> 10);
      // Unsigned addition wraps modulo 2^32, as the algorithm requires. Word 16, for example, is
      // made from words 0, 1, 9 and 14.
      schedule[index] = schedule[index - 16] + sigma0 + schedule[index - 7] + sigma1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int round = 0; round < 64; ++round) {
      const std::uint32_t sum1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
      const std::uint32_t choice = (e & f) ^ (~e & g);
      const std::uint32_t first = h + sum1 + choice +
                                  sha256RoundConstants[static_cast<std::size_t>(round)] +
                                  schedule[round];
      const std::uint32_t sum0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
      const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t second = sum0 + majority;
      // The variables move down from h to a so that each takes its neighbour's old value; e must
      // be set before d is overwritten, and a comes last.
      h = g;
      g = f;
      f = e;
      e = d + first;
      d = c;
      c = b;
      b = a;
      a = first + second;
    }
    // Adding the block's result to the state it started from chains the blocks, so they must be
    // compressed in input order.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

// Bytes left from earlier calls are completed to a block first, then whole blocks are compressed
// straight from the caller's memory and the tail is kept. With 10 bytes pending, adding 150 takes
// 54 to fill the block, compresses 64 more and keeps 32.
void Sha256::add(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  totalLength_ += size;
  if (pendingLength_ > 0) {
    const std::size_t taken = std::min(size, pending_.size() - pendingLength_);
    std::memcpy(pending_.data() + pendingLength_, data, taken);
    pendingLength_ += taken;
    data += taken;
    size -= taken;
    // The block is still short, so nothing is compressed yet. On every return fewer than 64 bytes
    // are pending, which leaves finish room for its marker byte.
    if (pendingLength_ < pending_.size()) return;
    compressBlocks(pending_.data(), 1);
    pendingLength_ = 0;
  }
  compressBlocks(data, size / 64);
  const std::size_t rest = size % 64;
  std::memcpy(pending_.data(), data + size - rest, rest);
  pendingLength_ = rest;
}

std::array<std::uint8_t, 32> Sha256::finish() {
  // The length is taken in bits and covers the message alone, since the padding below is written
  // to the buffer without going through add.
  const std::uint64_t bits = totalLength_ * 8;
  pending_[pendingLength_++] = 0x80;
  // The last eight bytes of the final block hold the length. With 55 bytes pending the marker
  // makes 56 and all fits in one block; with 56 it makes 57, so this block is filled with zeros
  // and the length goes into another.
  if (pendingLength_ > 56) {
    std::memset(pending_.data() + pendingLength_, 0, pending_.size() - pendingLength_);
    compressBlocks(pending_.data(), 1);
    pendingLength_ = 0;
  }
  std::memset(pending_.data() + pendingLength_, 0, 56 - pendingLength_);
  for (int index = 0; index < 8; ++index) {
    pending_[56 + index] = static_cast<unsigned char>(bits >> (56 - 8 * index));
  }
  compressBlocks(pending_.data(), 1);
  std::array<std::uint8_t, 32> digest;
  for (int index = 0; index < 32; ++index) {
    // Each state word is written high byte first: byte 5 comes from word 1 shifted right by 24 - 8
    // = 16.
    digest[index] = static_cast<std::uint8_t>(state_[index / 4] >> (24 - 8 * (index % 4)));
  }
  return digest;
}

// This calls finish, so it also spends the hash.
std::string Sha256::finishAsHex() {
  constexpr std::string_view hexDigits = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : finish()) {
    text += hexDigits[byte >> 4];
    text += hexDigits[byte & 15];
  }
  return text;
}

}  // namespace talven
