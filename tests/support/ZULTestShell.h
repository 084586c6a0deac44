#pragma once
/// \file
/// Runs a shell command the way a user's terminal would, for the tests that
/// drive save-panel and other programs end to end.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ZULShellRun {
  int Exit = -1;   ///< the exit code; -1 when the command could not run or was killed
  std::string Out; ///< what it wrote on standard output
};

/// Runs `command` with /bin/sh and reads its standard output to the end.
inline ZULShellRun ZULRunShell(const std::string &command) {
  ZULShellRun run;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.Out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
