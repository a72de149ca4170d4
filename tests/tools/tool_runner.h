/*
 * Runs kvtool or another program through sh under timeout and without DISPLAY. It collects the
 * exit code and the stdout and stderr written to files in a scratch folder, and quotes text for
 * sh.
 */
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/package/pack_fixture.h"

namespace kv::testing {

struct ToolRun {
  int code = -1;
  std::string out;
  std::string err;
};

inline std::string BuildDir() {
  const char* dir = std::getenv("KV_BUILD_DIR");
  return dir ? dir : ".";
}

inline std::string KvtoolPath() { return BuildDir() + "/tools/kvtool/kvtool"; }

// Single-quoted for sh.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // Each ' closes the quote, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `program args` through sh (args already quoted), without a display;
// its exit code and what it wrote. `scratch` holds the captured output.
inline ToolRun RunProgram(const std::string& program, const std::string& args, const std::string& scratch,
                          const std::string& env = "") {
  const std::string out = scratch + "/stdout.txt";
  const std::string err = scratch + "/stderr.txt";
  // The env assignments come before timeout so they reach the program; args go in as given.
  const std::string command = "env -u DISPLAY " + env + " timeout 60 " + Quote(program) + " " + args + " >" +
                              Quote(out) + " 2>" + Quote(err) + " </dev/null";
  const int status = std::system(command.c_str());
  ToolRun run;
  // A run ended by a signal gets -1.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out).value_or("");
  run.err = ReadFile(err).value_or("");
  return run;
}

inline ToolRun RunKvtool(const std::string& args, const std::string& scratch) {
  return RunProgram(KvtoolPath(), args, scratch);
}

}  // namespace kv::testing
