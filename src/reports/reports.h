// The reports: account activity, the accounts summary, and the income
// statement followed by the balance sheet.
#pragma once

#include "shell/ledger.h"

namespace brambledge {

// Menu choice 4. Ends by closing all files: kOpenLedger.
CycleStep showAccountActivity(Ledger& ledger);

// Menu choice 5. Ends with the files open: kShowMenu.
CycleStep showAccountsSummary(Ledger& ledger);

// Menu choice 9: the income statement, then the balance sheet. Ends with the
// files open: kShowMenu.
CycleStep showIncomeStatement(Ledger& ledger);

}  // namespace brambledge
