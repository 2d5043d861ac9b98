// The course of one run: the banner, the option prompt, the answer, and
// the option it chooses.
#pragma once

namespace talven {

// Runs the program with the command-line words after its name; never
// returns (the run ends through endRun or the error stop).
[[noreturn]] void runProgram(int wordCount, const char* const* words);

}  // namespace talven
