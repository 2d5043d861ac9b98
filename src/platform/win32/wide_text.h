// Text between the program's UTF-8 and the UTF-16 of the Windows calls.
#pragma once

#include <string>
#include <string_view>

namespace talven::platform {

// A name as Windows wants it. Bytes that are not UTF-8 were typed or piped
// in the console's code page (or the ANSI one) and are read as such.
std::wstring wideFromUtf8(std::string_view text);

std::string utf8FromWide(std::wstring_view text);

}  // namespace talven::platform
