// convert-all: expands many observation files at once, each by a run of
// the talven program beside it, into NAME.cd144 beside NAME.dat.
//
// It reads its own command line, so that no shell sees the names: every
// character of a file or folder name is plain text. Each run writes a
// temporary file of its own beside NAME.dat, renamed over NAME.cd144 only
// after talven ends with status 0; a run that fails leaves no part of a
// card file and an earlier NAME.cd144 as it was.
#pragma once

namespace talven::convert_all {

constexpr int statusAllExpanded = 0;
constexpr int statusSomeFailed = 1;
constexpr int statusNothingRun = 2;

// The words after the program's name: folders, whose .dat files are
// expanded, and .dat files; none is the program's own folder. Gives the
// exit status: 0 when every file was expanded, 1 when one failed, 2 when
// nothing was run (the words are wrong, a folder cannot be listed, no
// talven beside the program, no .dat file at all).
int runConvertAll(int wordCount, const char* const* words);

}  // namespace talven::convert_all
