// talven-fill: from a checked observation file to one every card reader
// takes, every change logged.
#include "fill/fill_run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  return talven::fill::runFill(words.count(), words.words.data());
}
