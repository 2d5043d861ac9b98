// Whole files and byte strings as tests compare them: read and written in
// binary, shown with every invisible byte spelled out. Used on every platform.
#pragma once

#include <string>
#include <string_view>

namespace talven::testing {

// Failures to read or write are reported as test failures.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);
bool fileExists(const std::string& path);

// Shows CR as \r, LF as \n, backslash as \\ and other non-printing bytes as
// \xNN, so failure messages stay readable and unambiguous.
std::string escapeBytes(std::string_view bytes);

}  // namespace talven::testing
