// Runs the program in a child process, for what a test must not do to its
// own process: lower a resource limit, give up root's rights.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "menu/ledger_cycle.h"

namespace brambledge::testing {

// Forks; the child calls `prepare` (false: it could not, and the outcome
// says so) and then `run`, and hands the outcome back through a pipe. A
// child that dies instead gives exit status -1 and says how in lastWords.
inline ProgramOutcome outcomeInChild(const std::function<bool()>& prepare,
                                     const std::function<ProgramOutcome()>& run) {
  int channel[2];
  if (::pipe(channel) != 0) return {-1, "no pipe"};
  const pid_t child = ::fork();
  if (child < 0) return {-1, "no fork"};
  if (child == 0) {
    ::close(channel[0]);
    ProgramOutcome outcome{-1, "the child could not be prepared"};
    if (prepare()) outcome = run();
    const std::string report = static_cast<char>(outcome.exitStatus + 1) + outcome.lastWords;
    for (std::size_t sent = 0; sent < report.size();) {
      const ssize_t count = ::write(channel[1], report.data() + sent, report.size() - sent);
      if (count <= 0) break;
      sent += static_cast<std::size_t>(count);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || report.empty()) {
    return {-1, "the child died" + (WIFSIGNALED(status)
                                        ? " by signal " + std::to_string(WTERMSIG(status))
                                        : std::string())};
  }
  return {static_cast<std::uint8_t>(report[0]) - 1, report.substr(1)};
}

}  // namespace brambledge::testing
