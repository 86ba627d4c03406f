// The chart of accounts: establishing the company name and the accounts,
// listing them, and changing or adding a single account.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// Menu choice 6. Ends by closing all files: kOpenLedger.
CycleStep establishCodeOfAccounts(Ledger& ledger);

// Menu choice 7. Ends with the files open: kShowMenu.
CycleStep listCodeOfAccounts(Ledger& ledger);

// Menu choice 8. Ends by closing all files: kOpenLedger.
CycleStep changeOrAddAccount(Ledger& ledger);

}  // namespace brambledge
