// SHA-256 (FIPS 180-4) of a stream of bytes, fed in pieces of any size, so
// that a program can name exactly which file it read or wrote: a summary
// or a report carries the digest of each file beside its name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talven {

class Sha256 {
 public:
  Sha256();

  void add(std::string_view bytes);

  // The digest of every byte added; the hash is spent afterwards.
  std::array<std::uint8_t, 32> finish();

  // The digest as 64 lowercase hexadecimal digits.
  std::string finishAsHex();

 private:
  void compressBlocks(const unsigned char* blocks, std::size_t count);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};  // bytes of a block not yet complete
  std::size_t pendingLength_ = 0;
  std::uint64_t totalLength_ = 0;  // bytes added, for the padding
};

}  // namespace talven
