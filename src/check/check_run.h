// A run of talven-check over the files its command line names.
#pragma once

namespace talven::check {

// The words after the program's name; gives the exit status: 2 when a file
// cannot be read or the options are wrong, else 1 when a file does not
// expand, is out of sequence or has a quarter below the threshold, else 0.
int runCheck(int wordCount, const char* const* words);

}  // namespace talven::check
