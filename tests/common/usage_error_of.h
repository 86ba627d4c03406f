// The usage error a command's reading of its arguments ends in, for tests of
// what the companion commands refuse.
#pragma once

#include <string>

#include "common/command_options.h"

namespace brambledge::testing {

// The sentence of the UsageError that `reading` throws; "accepted" when it
// returns.
template <typename Reading>
std::string usageErrorOf(Reading&& reading) {
  try {
    reading();
  } catch (const UsageError& error) {
    return error.what();
  }
  return "accepted";
}

}  // namespace brambledge::testing
