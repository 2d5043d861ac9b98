// talven-check: tells whether hourly surface observation files are fit
// for a model run.
#include "check/check_run.h"
#include "platform/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  const int status = talven::check::runCheck(words.count(), words.words.data());
  // A drop on talven-check.exe opens a window that closes with it.
  talven::platform::waitIfWindowClosesAtEnd();
  return status;
}
