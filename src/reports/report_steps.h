// The steps of the accounts summary and of the income statement with the
// balance sheet that are entered only from inside those reports: the totals
// pass, which both reports run, and the report bodies that follow it. The
// menu enters these reports through reports.h alone.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// The totals pass: clears the debit and credit totals and adds every journal
// record, from record 1 up to the end of the journal or record 1000, to its
// accounts. Then continues with the income statement body when
// incomeStatementPending is set, otherwise with the summary listing, and
// returns where that leaves the ledger cycle (kShowMenu, files open).
// Fatal: an amount or a total beyond the number range "Overflow"; read
// failures as the record file service gives them.
CycleStep accumulateTotals(Ledger& ledger);

// The accounts summary after the totals pass: one line per chart account,
// the prompt to return, the closing form feed when printing. Ends with the
// files open: kShowMenu.
CycleStep listAccountsSummary(Ledger& ledger);

}  // namespace brambledge
