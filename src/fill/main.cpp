// talven-fill: from a checked observation file to one every card reader
// takes, every change logged.
#include "fill/fill_run.h"
#include "platform/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  const int status = talven::fill::runFill(words.count(), words.words.data());
  // A drop on talven-fill.exe opens a window that closes with it.
  talven::platform::waitIfWindowClosesAtEnd();
  return status;
}
