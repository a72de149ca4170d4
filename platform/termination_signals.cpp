/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP. The handler sets a flag and writes a byte
 * to a process-wide pipe, so a waiting loop can wake and check Raised. g_depth counts nested
 * catches so that only the outermost one clears the flag.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kv {
namespace {

volatile std::sig_atomic_t g_raised = 0;
int g_depth = 0;
int g_pipe[2] = {-1, -1};
constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

void MakeWakePipe() {
  // Non-blocking so the handler's write never stalls on a full pipe; the pipe is made once and
  // kept for the life of the process.
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
}

void OnSignal(int) {
  // write may change errno, so it is saved and restored for the code the signal interrupted.
  const int saved = errno;
  g_raised = 1;
  if (g_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  // An inner catch (the show inside a run mode) keeps what the outer one saw.
  if (g_depth++ == 0) g_raised = 0;
  MakeWakePipe();
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by the signal restart instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
  --g_depth;
  // The flag stays set, so an outer catch still sees a signal that arrived during an inner one.
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool TerminationSignals::Raised() { return g_raised != 0; }

int TerminationSignals::WakeDescriptor() {
  MakeWakePipe();
  return g_pipe[0];
}

}  // namespace kv
