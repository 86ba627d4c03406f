// The account tables and the two account lookups. Account numbers match by
// numeric value (the text-to-number rule), never as text: 5, 05 and "5 "
// are one account, and an empty or non-numeric number is 0.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// Copies accountName and accountNumber of the chart's records into the
// tables at their sequence numbers. The tables are not cleared first.
void loadAccountTable(AccountTable& table, const Books& books);

// The account-name lookup for the transaction on screen: over places 1 to
// 100, the last place whose number has the value of debitAccountText sets
// debitSequence (and likewise for the credit side). A side that matched a
// place gets that place's name; a side that matched none gets the empty
// name and keeps its sequence number.
void findDebitCreditAccounts(Ledger& ledger);

// The lookup by account number: the first place whose number has the value
// of the accountNumber of the AccountRecord last read sets creditSequence;
// no match keeps it.
void findAccountSequence(Ledger& ledger);

}  // namespace brambledge
