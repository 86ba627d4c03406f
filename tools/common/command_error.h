// The error a companion command hands back when it cannot do what it was
// asked (reading a ledger's books, writing an output): a refusal or a
// failure, told to the user as one line on standard error.
#pragma once

#include <stdexcept>

namespace brambledge {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
