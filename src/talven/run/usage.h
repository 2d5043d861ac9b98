// The two words that ask the program about itself instead of naming a
// file: --help (or -h) and --version (or -V), each only as the only word;
// where cmd is the shell, "/?" too, and the help follows cmd's ways.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace talven {

// The usage text or the version line for `word`; empty for any other word,
// which names a file as usual.
std::string_view informationFor(std::string_view word);

// The usage text as --help shows it where `shell` is the command shell:
// POSIX shell examples and LF line ends, or cmd's examples and CR LF.
std::string_view usageTextFor(platform::CommandShell shell);

}  // namespace talven
