// Connecting units 7 and 8 to files at their first use.
//
// The program opens no file by a name of its own. The first READ of unit 7
// and the first WRITE of unit 8 take the next command-line word, or ask the
// user with the file-name prompt, and open what it names: a file, or one of
// the device names ("CON", "NUL", "PRN", ...).
#pragma once

#include <cstdint>
#include <string_view>

#include "transport/error_stop.h"
#include "transport/units.h"

namespace talven {

// The command-line words after the program's name; the first unit to be
// connected takes the first word, the next unit the second.
void startArgumentWords(int count, const char* const* words);

// After a drop of more than two files, the names past the second, which
// no unit takes, are named on the screen with the way to expand them all;
// elsewhere nothing is shown, as a shell's words mean what they say.
void noteUnusedDroppedNames();

// The name for a connection: the next word or the user's answer, whole,
// blanks trimmed; an empty name asks again.
UnitName nextFileName(std::int16_t unitNumber);

// Connects a unit that is not yet in the table; `firstUse` is the READ or
// WRITE that needs it. Every failure stops the run with OPEN and the name.
Unit& connectUnit(std::int16_t unitNumber, Operation firstUse);

}  // namespace talven
