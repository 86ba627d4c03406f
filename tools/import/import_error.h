// The one error brambledge-import hands back: the import could not be done
// at all (a file that cannot be read, a rules file in error, the ledger
// open in the program, a failed write), told as one line on standard error.
// Refused rows are no error: they are listed on standard output.
#pragma once

#include <stdexcept>

namespace brambledge {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
