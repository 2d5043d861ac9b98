// The compression with the SHA extensions of x86 processors: two rounds an
// instruction, the message schedule four words at a time.
#include <cpuid.h>
#include <immintrin.h>

#include "core/sha256_blocks.h"

namespace talven {
bool processorHasShaInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  // Both flags are read out of ecx here because the second query overwrites the registers.
  const bool ssse3 = (ecx & bit_SSSE3) != 0;
  const bool sse41 = (ecx & bit_SSE4_1) != 0;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  // The compression also uses a byte shuffle and a byte align from SSSE3 and a blend from SSE4.1,
  // so the SHA flag alone is not enough.
  return ssse3 && sse41 && (ebx & bit_SHA) != 0;
}

// The target attribute enables these instructions for this function alone, so a caller must first
// have processorHasShaInstructions return true.
__attribute__((target("sha,sse4.1"))) void compressBlocksWithShaInstructions(
    Sha256State& state, const unsigned char* blocks, std::size_t count) {
  // The words big-endian, as the standard reads them.
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The instructions keep the state as ABEF and CDGH.
  __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i late = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  // Named from the high lane down, the shuffles turn the loaded DCBA into CDAB and HGFE into EFGH;
  // the align and the blend then join their halves into ABEF and CDGH.
  words = _mm_shuffle_epi32(words, 0xB1);
  late = _mm_shuffle_epi32(late, 0x1B);
  __m128i abef = _mm_alignr_epi8(words, late, 8);
  __m128i cdgh = _mm_blend_epi16(late, words, 0xF0);
  for (std::size_t block = 0; block < count; ++block, blocks += 64) {
    const __m128i savedAbef = abef;
    const __m128i savedCdgh = cdgh;
    __m128i schedule[4];
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      // The four vectors form a ring of the last 16 schedule words; from group 4 on, current still
      // holds the words of four groups before until it is replaced.
      __m128i& current = schedule[group % 4];
      if (group < 4) {
        current = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteOrder);
      } else {
        const __m128i& previous = schedule[(group + 3) % 4];
        // For words 16 to 19 this adds words 0 to 3, the first sigma of words 1 to 4, and words 9
        // to 12, which the align cuts from two neighbouring vectors. The second sigma follows in
        // the next instruction.
        const __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(current, schedule[(group + 1) % 4]),
                                          _mm_alignr_epi8(previous, schedule[(group + 2) % 4], 4));
        current = _mm_sha256msg2_epu32(sum, previous);
      }
      __m128i message =
          _mm_add_epi32(current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                     &sha256RoundConstants[static_cast<std::size_t>(4 * group)])));
      // Two rounds yield a new ABEF, while the old ABEF becomes the new CDGH. The result therefore
      // goes into cdgh, and the second call, with the roles exchanged and the upper two message
      // words moved down, puts both names right again.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, savedAbef);
    cdgh = _mm_add_epi32(cdgh, savedCdgh);
  }
  // The lanes are put back into the order a to h that the portable code uses.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace talven
