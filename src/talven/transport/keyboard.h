// Standard input as the keyboard: the answer to the option prompt, the
// answers to the file-name prompt, and lines read from a "CON" input file.
//
// From a terminal shared with the screen, one read delivers one typed line.
// Otherwise standard input is cut into lines like the input file, in blocks
// of up to 132 bytes, so piped answers are taken one line per question.
#pragma once

#include "transport/line_reader.h"

namespace talven {

// Connects the keyboard (unit 5) to this stream. Whether it gives typed
// lines one read at a time follows from the shared console state.
void startKeyboard(platform::Handle handle);

// One keyboard line for a READ. False at the end of input: nothing was
// read, or the line's last character is Ctrl-Z. A terminal line that fills
// the 132-byte buffer without a line end stops the run with 6407.
bool readKeyboardLine(ReadLine& line);

// One answer to the file-name prompt, read whole. An answer longer than
// any name the system opens, in quotes, keeps its first longestUnitName + 3
// bytes and the rest of its line is dropped. False at the end of input:
// nothing was read, or the line's last character is Ctrl-Z.
bool readFileNameAnswer(ReadLine& line);

}  // namespace talven
