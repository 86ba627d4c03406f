// The errors brambledge-close hands back, each told to the user as one line
// on standard error: wrong arguments, and a refusal or failure that leaves
// no new ledger behind.
#pragma once

#include <stdexcept>

namespace brambledge {

class CloseUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CloseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
