// An account's balance in the books as the reports total it, up to a day:
// what a journal's balance assertion and a statement's closing balance are
// checked against.
#pragma once

#include <string>
#include <vector>

#include "common/ledger_date.h"
#include "shell/books.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// The books with `added` after their journal's transactions.
Books booksWith(const Books& books, const std::vector<JournalTransaction>& added);

// The debit total minus the credit total of the account `index` over the
// journal's transactions dated on or before `day`, by the accounts
// summary's totals; a transaction whose date the ledger's forms do not read
// is left out. Fatal "Overflow" as the totals have it.
double balanceUpTo(const Books& books, int index, const CalendarDate& day);

// The balance in cents, "-12.50".
std::string centsText(double value);

}  // namespace brambledge
