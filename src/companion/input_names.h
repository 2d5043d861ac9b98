// The inputs of a program that reads many files, as its file words name
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talven::companion {

// The names `word` stands for (platform::appendNamesOfFileWord), added to
// `names`. A file a wildcard matches that standard output goes to is left
// out with a note: cmd makes the file of "talven-check *.txt > report.txt"
// before the program starts. Named as it is, such a file is an input that
// outputsMayBeWritten refuses.
void appendInputNames(std::string_view word, std::vector<std::string>& names);

}  // namespace talven::companion
