// talven: edits hourly surface observations for completeness, or expands
// them into card-image lines.
#include "run/program.h"

int main(int argc, char** argv) { talven::runProgram(argc - 1, argv + 1); }
