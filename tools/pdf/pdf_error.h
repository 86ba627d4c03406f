// The one kind of failure brambledge-pdf reports: a sentence for its user,
// shown as one line on standard error before the command exits.
#pragma once

#include <stdexcept>

namespace brambledge {

class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brambledge
