// talven-check: tells whether hourly surface observation files are fit
// for a model run.
#include "check/check_run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  const talven::CommandLineWords words = talven::commandLineWords(argc, argv);
  return talven::check::runCheck(words.count(), words.words.data());
}
