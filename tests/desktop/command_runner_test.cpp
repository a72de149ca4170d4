/*
 * Runs real commands through ProcessRunner. Run returns the exit status and replaces the output
 * with standard output only. It gives 127 for a missing program or an empty argument list, and -1
 * for a run past the constructor's limit or one ended by a signal.
 */
#include "platform/desktop/command_runner.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(ProcessRunner, ReturnsTheExitStatusAndTheOutput) {
  ProcessRunner runner;
  std::string output = "stale";
  EXPECT_EQ(runner.Run({"sh", "-c", "echo 'a b'; echo err >&2; exit 3"}, output), 3);
  EXPECT_EQ(output, "a b\n");
  EXPECT_EQ(runner.Run({"sh", "-c", "read line; echo \"[$line]\""}, output), 0);
  EXPECT_EQ(output, "[]\n");  // standard input is empty
}

TEST(ProcessRunner, MissingProgramsTimeoutsAndSignalsAreTold) {
  ProcessRunner runner(300);
  std::string output;
  EXPECT_EQ(runner.Run({"kv-no-such-program-here"}, output), 127);
  EXPECT_EQ(runner.Run({}, output), 127);
  // The process sleeps for 5 seconds, past the limit of 300 given above, so it does not finish and
  // Run gives -1.
  EXPECT_EQ(runner.Run({"sleep", "5"}, output), -1);
  EXPECT_EQ(runner.Run({"sh", "-c", "kill -9 $$"}, output), -1);
}

}  // namespace
}  // namespace kv
