// The journal: entering transactions, listing the general journal and
// correcting transactions in place.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// Menu choice 1. Ends by closing all files: kOpenLedger.
CycleStep enterTransactions(Ledger& ledger);

// Menu choice 2. kOpenLedger after a listing; kShowMenu, files open, after
// "E" at the hard-copy question.
CycleStep readGeneralJournal(Ledger& ledger);

// Menu choice 3. Ends by closing all files: kOpenLedger.
CycleStep correctGeneralJournal(Ledger& ledger);

}  // namespace brambledge
