// The standard streams and the command line on POSIX systems.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/failure.h"

namespace talven::platform {

void prepareStandardStreams() {
  // A closed screen or output pipe, and an output file that reaches the
  // file size limit, are reported through the error stop rather than
  // ending the process silently.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

Handle standardInput() { return STDIN_FILENO; }
Handle standardOutput() { return STDOUT_FILENO; }
Handle standardError() { return STDERR_FILENO; }

bool keyboardAndScreenShareConsole() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

// The words come split in argv; the caller uses those.
bool wholeCommandLine(std::string&) { return false; }

// A terminal's window belongs to its shell, which stays after the run.
void waitIfWindowClosesAtEnd() {}

CommandShell commandShell() { return CommandShell::posixShell; }

std::string_view messageLineEnd() { return "\n"; }

bool dropLikeStart() { return false; }

}  // namespace talven::platform
