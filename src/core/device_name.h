// The names talven opens as devices rather than files: a name without a
// folder part whose part before its last dot is CON, USER, ERR, PRN, LPT1,
// AUX, COM1, LINE or NUL, in any letter case. Every program that tells a
// user what talven does with a name asks here.
#pragma once

#include <string_view>

namespace talven {

// What a name connects to: a file, or one of the named devices.
enum class Device { none, console, standardError, printer, serialPort, nullDevice };

// The device a name selects: the part before its last dot, of 3 or 4
// characters, compared ignoring letter case. Device::none for a file.
Device deviceForName(std::string_view name);

// The device in words, as a user knows it: "the null device".
std::string_view deviceDescription(Device device);

// The part of a name before its last dot (all of it without a dot).
std::string_view nameBeforeLastDot(std::string_view name);

// Whether two names are the same but for the letter case of A-Z.
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace talven
