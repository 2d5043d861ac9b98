// A run of talven-import over the files its command line names.
#pragma once

namespace talven::import {

// The words after the program's name; gives the exit status: 2 when
// nothing is written (an input that cannot be read or is refused, no hour
// to write, an output that cannot be written, wrong options), else 1 when
// a quarter of OUTPUT is below the threshold, else 0.
int runImport(int wordCount, const char* const* words);

}  // namespace talven::import
