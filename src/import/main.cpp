// talven-import: today's hourly observations from the archive into an
// observation file the chain takes.
#include "import/import_run.h"
#include "platform/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  const int status = talven::import::runImport(words.count(), words.words.data());
  // A drop on talven-import.exe opens a window that closes with it.
  talven::platform::waitIfWindowClosesAtEnd();
  return status;
}
