// The alphabets the exhaustive tests go over. Every byte value, unless
// TALVEN_LIGHT_EXHAUSTIVE is set (the sanitizer and valgrind stages set it):
// then the characters the short paths treat apart, and a few of each other
// kind, which keeps those stages within minutes.
#pragma once

#include <cstdlib>
#include <string>

namespace talven::testing {

// The characters the short paths treat apart, and a few of each other kind.
inline std::string lightExhaustiveBytes() {
    return std::string("0123456789 -+#,\tAFZaz/:.", 25) +
           std::string("\0\x01\x1a\x1f\x7f\x80\xf9\xfa\xff", 9);
}

inline std::string exhaustiveBytes() {
    if (std::getenv("TALVEN_LIGHT_EXHAUSTIVE") != nullptr) return lightExhaustiveBytes();
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

}  // namespace talven::testing
