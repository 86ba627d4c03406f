// The error number a fatal stop ends an action with, for tests of the
// services' refusals.
#pragma once

#include <gtest/gtest.h>

#include "services/fatal.h"

namespace brambledge::testing {

// The error number of the fatal stop that `action` ends in; 0 when it
// returns. A normal end or a break instead of a fatal stop fails the test.
template <typename Action>
int fatalErrorOf(Action&& action) {
  try {
    action();
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind(), ProgramStop::Kind::kFatal);
    return stop.errorNumber();
  }
  return 0;
}

}  // namespace brambledge::testing
