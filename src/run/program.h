// The course of one run: the banner, the option prompt, the answer, and
// the option it chooses.
#pragma once

#include <cstdint>

namespace talven {

// Runs the program with the command-line words after its name; never
// returns (the run ends through endRun or the error stop).
[[noreturn]] void runProgram(int wordCount, const char* const* words);

void writeBanner();
void writeOptionPrompt();

// Reads the answer line and takes its first column as an integer (I1).
std::int32_t readAnswer();

}  // namespace talven
