// convert-all: expands every .dat file of the folders it is given (or of
// its own folder) with the talven beside it.
#include "convert-all/convert_all.h"
#include "platform/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  const int status = talven::convert_all::runConvertAll(words.count(), words.words.data());
  // A folder dropped on convert-all.exe opens a window that closes with it.
  talven::platform::waitIfWindowClosesAtEnd();
  return status;
}
