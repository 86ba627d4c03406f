// A transaction's amount as the program reads it.
#pragma once

#include <cstddef>
#include <optional>

#include "shell/books.h"

namespace brambledge {

// The value of transaction `index` (from 0) by the text-to-number rule, as
// amountOf reads it; none for a text beyond the number range, at which
// every listing and report stops ("Overflow").
std::optional<double> amountValue(const Books& books, std::size_t index);

}  // namespace brambledge
