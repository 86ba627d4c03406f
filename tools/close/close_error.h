// The error brambledge-close hands back: a refusal or a failure that leaves
// no new ledger behind, told to the user as one line on standard error.
#pragma once

#include <stdexcept>

namespace brambledge {

class CloseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
