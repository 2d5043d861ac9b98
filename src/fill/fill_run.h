// A run of talven-fill over the files its command line names.
#pragma once

namespace talven::fill {

// The words after the program's name; gives the exit status: 2 when the
// input cannot be read or is not observations, an output cannot be written
// or the options are wrong, else 1 when a quarter is below the threshold before substitution,
// else 0.
int runFill(int wordCount, const char* const* words);

}  // namespace talven::fill
