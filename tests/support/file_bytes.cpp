// Binary whole-file reads and writes and the byte display of failure messages.
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace talven::testing {

// Moves whole files into and out of strings without newline translation, and turns bytes into
// printable text for comparison. A failed open or write is recorded as a test failure while the
// test goes on, readFile then giving an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees a late write error.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    // Does not follow links: a dangling symlink counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::string escapeBytes(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes) {
        // Unsigned, so 0xe9 indexes hex at 14 and 9, not below zero.
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\r') text += "\\r";
        else if (c == '\n') text += "\\n";
        else if (c == '\\') text += "\\\\";
        else if (c >= 0x20 && c < 0x7f) text += byte;
        else text += {'\\', 'x', hex[c >> 4], hex[c & 0xf]};
    }
    return text;
}

}  // namespace talven::testing
