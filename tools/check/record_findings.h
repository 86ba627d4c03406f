// What the records of a ledger hold that the program reads otherwise than
// it was typed, that the reports leave out, or that breaks the rules the
// program keeps when it writes: each transaction, chart account and the
// company record, read by the program's own rules (the text-to-number rule,
// the account matching of the reports, the type letters, the dates the
// companions read), and the lengths of the three files.
#pragma once

#include <vector>

#include "common/exported_books.h"
#include "finding.h"

namespace brambledge {

// The findings in record order: the transactions, the chart's accounts,
// the company record; then the files' lengths (a last record cut short,
// records beyond those the program reads). None for books as the program
// writes them.
std::vector<Finding> recordFindings(const StoredLedger& ledger);

}  // namespace brambledge
