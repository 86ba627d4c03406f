// A break request taken back, so that the next run of the program in the
// same test process starts without one (the program itself never clears
// it: a break ends its run).
#pragma once

#include "services/keys.h"

namespace brambledge::testing {

inline void clearBreakRequest() { breakRequestFlag.store(false); }

}  // namespace brambledge::testing
