// The error brambledge-history hands back: a refusal or a failure, told to
// the user as one line on standard error. Nothing of the ledger has changed.
#pragma once

#include <stdexcept>

namespace brambledge {

class HistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
