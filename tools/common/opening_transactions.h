// The opening transactions with which brambledge-close starts a year's
// ledger: the balances carried from the year before.
#pragma once

#include <cstddef>

#include "shell/books.h"

namespace brambledge {

inline constexpr char kOpeningDescription[] = "OPENING BALANCE";

// How many of the journal's transactions are the opening transactions: the
// run from transaction 1 on described as kOpeningDescription and dated as
// transaction 1 is, which is how brambledge-close writes them. A later
// transaction described so is the user's own.
std::size_t openingTransactionCount(const Books& books);

}  // namespace brambledge
