// The balance sheet out of balance, explained: its total assets against its
// liabilities plus capital, as the program's own reports compute them, and
// the transactions that make up the difference.
#pragma once

#include <optional>

#include "common/exported_books.h"
#include "finding.h"

namespace brambledge {

// None when the two figures agree within half a cent. Otherwise the
// difference, and each transaction whose own sheet is out of balance, with
// the sides the sheet leaves out or counts twice: an account that is not in
// the chart, is outside the totals, has no type the statements list, or
// stands twice in the chart. Transactions whose amount stops the reports
// ("Overflow") are left out of the sheet, and the finding says so; when a
// total stops the sheet even so, the finding says that instead.
std::optional<Finding> balanceFinding(const StoredLedger& ledger);

}  // namespace brambledge
