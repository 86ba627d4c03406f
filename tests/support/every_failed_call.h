// A run under every failure the file seam can give it: run once on a clean
// seam to count the calls of each kind it makes, then once more for each
// of those calls, with that one call failing. The kinds come from the seam
// (kSeamCallKinds), so a kind added to it is failed too wherever a run
// makes it.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "support/faulty_file_seam.h"

namespace brambledge::testing {

// The call failed in a run: its kind and its number among the calls of that
// kind, from 1.
struct FailedCall {
  SeamCall kind;
  int nth;
};

// Calls `run` with a clean seam and `failed` empty, then with each call
// failed in turn (errno `osError`) and `failed` naming it. Returns how many
// failed runs there were.
inline int runWithEveryCallFailed(
    const std::function<void(FaultyFileSeam& seam, const FailedCall* failed)>& run,
    int osError = EIO) {
  FaultyFileSeam clean;
  run(clean, nullptr);
  int runs = 0;
  for (std::size_t k = 0; k < kSeamCallKinds; ++k) {
    const auto kind = static_cast<SeamCall>(k);
    for (int nth = 1; nth <= clean.callCount(kind); ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(k) + ", call " + std::to_string(nth));
      FaultyFileSeam seam;
      seam.failNthCall(kind, nth, osError);
      const FailedCall failed{kind, nth};
      run(seam, &failed);
      ++runs;
    }
  }
  return runs;
}

}  // namespace brambledge::testing
