// A run stopped by a kill -9 at an exact call of the seam: `run` goes on in
// a child process, through a FaultyFileSeam that kills the child at the nth
// call of `call`, so that the files are left as a crash there leaves them.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/faulty_file_seam.h"

namespace brambledge::testing {

// Runs `run(seam)` in a child killed at the nth `call`; fails the test when
// the child was not killed there (it ended, or threw).
template <typename Run>
void runKilledAt(SeamCall call, int nth, const Run& run) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FaultyFileSeam seam;
    seam.killAtNthCall(call, nth);
    try {
      run(seam);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

}  // namespace brambledge::testing
