// talven: edits hourly surface observations for completeness, or expands
// them into card-image lines.
#include "platform/command_line.h"
#include "run/program.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  talven::runProgram(words.count(), words.words.data());
}
