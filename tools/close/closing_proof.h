// The proof that a new ledger opens where the old one closed, by the
// program's own income statement and balance sheet.
#pragma once

#include <string>
#include <vector>

#include "closing_entries.h"
#include "reports/balance_sheet.h"
#include "reports/income_statement.h"
#include "shell/books.h"

namespace brambledge {

// A ledger's income statement and balance sheet, computed in full.
struct ClosingFigures {
  IncomeStatement income;
  BalanceSheet sheet;
};

// Throws CommandError naming the ledger and the program's error when either
// report stops on a value beyond the number range.
ClosingFigures closingFigures(const Books& books, const std::string& ledgerName);

// The closing balance of the account folded into the retained earnings
// account, 0 when none is.
double foldedBalance(const ClosingFigures& closed, const RetainedEarnings& retained);

// A figure with every digit that tells it from any other double, and at
// least two decimals: "4000000000.0149999", "37008.43", "-0.30000000000000004".
std::string figureText(double value);

// One line for each figure of the ledger that opened (`opened`, with the
// same chart as `books`) that is not what closing `books` (`closed`) into
// it must give: total assets, total liabilities and liabilities plus
// capital as they were; every asset, liability and capital account at its
// balance, the retained earnings account at its balance less the net
// income (its credit balance raised by it) plus the folded account's
// balance, the folded account at zero; every revenue and expense
// account, and the net income, at zero. Empty when every figure agrees to
// the cent.
std::vector<std::string> closingDifferences(const Books& books, const ClosingFigures& closed,
                                            const ClosingFigures& opened,
                                            const RetainedEarnings& retained);

}  // namespace brambledge
