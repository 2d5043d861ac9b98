// convert-all: expands many observation files at once, each by a run of
// the talven program beside it, into NAME.cd144 beside NAME.dat.
//
// It reads its own command line, so that no shell sees the names: every
// character of a file or folder name is plain text. Every card file is
// planned before the first run, by the output guard. Each run writes a
// temporary file of its own beside NAME.dat, renamed over NAME.cd144 only
// after talven ends with status 0; a run that fails leaves no part of a
// card file and an earlier NAME.cd144 as it was.
#pragma once

namespace talven::convert_all {

constexpr int statusAllExpanded = 0;
constexpr int statusSomeFailed = 1;
constexpr int statusNothingRun = 2;

// The words after the program's name: folders, whose .dat files are
// expanded (not their subfolders'), .dat files and, where cmd is the
// shell, wildcards; none is the program's own folder. Gives the exit
// status: 0 when every file was expanded, 1 when one failed or its card
// file was refused, 2 when nothing was run (the words are wrong, a folder
// cannot be listed, no talven beside the program, no .dat file at all)
// or the list, the help or the version could not be written.
int runConvertAll(int wordCount, const char* const* words);

}  // namespace talven::convert_all
