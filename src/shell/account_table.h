// The account tables and the account-name lookup of the journal functions,
// which matches an account number by its value as the tables compare it
// (accountNumberValue): 5, 05 and "5 " are one account, "5.4" is none of
// them, and an empty or non-numeric number is 0, the value of every empty
// place.
#pragma once

#include <string_view>

#include "shell/ledger.h"

namespace brambledge {

// Copies accountName and accountNumber of the chart's records into the
// tables at their sequence numbers. The tables are not cleared first.
void loadAccountTable(AccountTable& table, const Books& books);

// The account-name lookup for the transaction on screen: each side's name is
// that of the last place, over places 1 to 100, whose number has the value
// of debitAccountText (creditAccountText); a side that matches no place gets
// the empty name, never the name an earlier lookup found.
void findDebitCreditAccounts(Ledger& ledger);

}  // namespace brambledge
