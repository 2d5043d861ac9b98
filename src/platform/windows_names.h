// The names Windows will not take for a file of their own.
//
// These rules hold on Windows only; they are plain functions of the name so
// that every build can check them. The Win32 side refuses such a name before
// it reaches the system, so no file is ever created under it: Windows tools
// could neither open nor delete one.
#pragma once

#include <string_view>

namespace talven::platform {

// The last part of the name, up to its first dot and without the blanks and
// dots that end it, is a device name Windows reserves in every folder:
// CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (their superscript-digit
// forms ¹ ² ³ too), CONIN$ and CONOUT$, in any letter case. `name` is UTF-8.
bool hasReservedLastPart(std::string_view name);

// A ':' other than the one after a drive letter: Windows would take the
// rest for a stream hidden inside the file.
bool hasStreamColon(std::string_view name);

// A name already in the "\\?\" or "\\.\" form is meant for the system as it
// stands and is passed on unchanged.
bool isSystemFormName(std::string_view name);

// The name is refused as an invalid name on Windows: not in the system's
// form, and with a reserved last part or a stream colon.
bool windowsRefusesName(std::string_view name);

}  // namespace talven::platform
