/*
 * Runs a program found on PATH, with stdin and stderr on /dev/null, and reads its stdout through a
 * pipe until end of file or until timeoutMs_ runs out. Returns 127 if it cannot start, -1 on
 * timeout or abnormal exit, and the exit status otherwise.
 */
#include "platform/desktop/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace kv {

int ProcessRunner::Run(const std::vector<std::string>& argv, std::string& output) {
  output.clear();
  if (argv.empty()) return 127;
  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of the child, except where dup2 installs the write end as
  // stdout.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return 127;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end is closed so that read sees end of file once the child closes its
  // stdout.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return 127;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  bool timedOut = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fd{pipeFds[0], POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    // Interrupted polls retry, and the remaining time is recomputed on each pass.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past 1 MiB (1 << 20 bytes) data is still read, so the child never blocks on a full pipe, but
    // it is dropped. The check comes before the append, so output can end up to 4096 bytes over.
    if (output.size() < (1u << 20)) output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  // Killed before waiting, so waitpid does not block on a hung child.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kv
