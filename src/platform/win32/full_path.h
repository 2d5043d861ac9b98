// The form in which a file name reaches CreateFileW.
#pragma once

#include <string>
#include <string_view>

namespace talven::platform {

// The name as a "\\?\" full path, so that Windows' reserved device names
// (CON, COM2, ...) and its trimming of trailing dots and blanks inside the
// path do not change which file is meant. Which names are devices is the
// program's own rule, decided before a name comes here.
std::wstring extendedFullPath(std::wstring_view name);

}  // namespace talven::platform
