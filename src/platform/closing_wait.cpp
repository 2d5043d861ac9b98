// The decision to wait for Enter before the console window closes.
#include "platform/closing_wait.h"

namespace talven::platform {

bool waitsBeforeClosing(const ConsoleFacts& facts) {
  // A second attached process (cmd, a .bat file's interpreter) keeps the
  // window open after the run.
  return facts.inputIsConsole && facts.outputIsConsole && facts.windowVisible &&
         facts.attachedProcesses == 1;
}

}  // namespace talven::platform
