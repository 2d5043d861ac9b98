// The program's own file and the programs it runs, on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/failure.h"

extern char** environ;

namespace talven::platform {
namespace {

// Standard input from a pipe holding `input`, standard output to
// /dev/null, standard error as it is.
struct ChildStreams {
  posix_spawn_file_actions_t actions;
  std::array<int, 2> pipe{-1, -1};

  ChildStreams() { ::posix_spawn_file_actions_init(&actions); }
  ~ChildStreams() {
    ::posix_spawn_file_actions_destroy(&actions);
    for (const int fd : pipe) {
      if (fd >= 0) ::close(fd);
    }
  }
  ChildStreams(const ChildStreams&) = delete;
  ChildStreams& operator=(const ChildStreams&) = delete;

  bool prepare() {
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) return false;
    return ::posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO) == 0 &&
           ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) ==
               0;
  }
};

int statusOf(int waited) {
  if (WIFEXITED(waited)) return WEXITSTATUS(waited);
  if (WIFSIGNALED(waited)) return 128 + WTERMSIG(waited);
  return -1;
}

}  // namespace

std::string ownProgramPath() {
  std::array<char, 4096> path;
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) == path.size()) return {};
  return std::string(path.data(), static_cast<size_t>(length));
}

std::string programFileName(std::string_view program) { return std::string(program); }

Failure runProgram(const std::string& program, const std::vector<std::string>& words,
                   std::string_view input, int& exitStatus) {
  ChildStreams streams;
  if (!streams.prepare()) return failureFromErrno(errno);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, program.c_str(), &streams.actions, nullptr, argv.data(), environ);
  if (spawned != 0) return failureFromErrno(spawned);
  ::close(streams.pipe[0]);
  streams.pipe[0] = -1;
  // A child that ends without reading its input must not end this
  // program; its status says how it ended.
  ::signal(SIGPIPE, SIG_IGN);
  writeAll(streams.pipe[1], input.data(), static_cast<long>(input.size()));
  ::close(streams.pipe[1]);
  streams.pipe[1] = -1;
  int waited = 0;
  while (::waitpid(child, &waited, 0) < 0) {
    if (errno != EINTR) return failureFromErrno(errno);
  }
  exitStatus = statusOf(waited);
  return {};
}

}  // namespace talven::platform
