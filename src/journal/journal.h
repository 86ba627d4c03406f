// The journal: entering transactions, listing the general journal and
// correcting transactions in place. Each function is a menu choice working
// on the ledger's open files; a failing file or printer stops the program
// through the fatal error stop, so none of them reports an error.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// Menu choice 1: records transactions one after another, each as the next
// transaction number, until "E" at the date or the description prompt.
// Refuses a save that would number transaction 1000, writing nothing. Ends
// by closing all files: kOpenLedger.
CycleStep enterTransactions(Ledger& ledger);

// Menu choice 2: lists journal records 1 to 1000 up to the end of the file
// on the screen and, unless the answer is "N", on the printer. kOpenLedger
// after a listing; kShowMenu, files open, after "E" at the hard-copy question.
CycleStep readGeneralJournal(Ledger& ledger);

// Menu choice 3: shows and rewrites transactions in place, by numbers from 1
// to the company record's last transaction. Ends by closing all files:
// kOpenLedger.
CycleStep correctGeneralJournal(Ledger& ledger);

}  // namespace brambledge
