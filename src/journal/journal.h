// The journal: entering transactions, listing the general journal and
// correcting transactions in place. Each function is a menu choice working
// on the ledger's open files and the books read at its opening; a failing
// file or printer stops the program
// through the fatal error stop, so none of them reports an error.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// Menu choice 1: records transactions one after another, each as the next
// transaction number, until "E" at the date or the description prompt.
// Once 999 transactions are stored it says the journal is full and leaves
// before the date is asked. Ends by closing all files: kOpenLedger.
CycleStep enterTransactions(Ledger& ledger);

// Menu choice 2: lists the books' transactions (the journal's whole records,
// at most 1000) on the screen and, unless the answer is "N", on the printer. kOpenLedger
// after a listing; kShowMenu, files open, after "E" at the hard-copy question.
CycleStep readGeneralJournal(Ledger& ledger);

// Menu choice 3: shows and rewrites transactions in place, by numbers from 1
// to the journal's count of transactions (transactionCount). Ends by
// closing all files: kOpenLedger.
CycleStep correctGeneralJournal(Ledger& ledger);

}  // namespace brambledge
