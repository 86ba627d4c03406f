// The one error brambledge-export hands back: a refusal or a failure, told
// to the user as one line on standard error.
#pragma once

#include <stdexcept>

namespace brambledge {

class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
