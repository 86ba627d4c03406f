// The balance sheet: the chart's asset, liability and capital accounts by
// the income statement's balances, their totals, the net income carried into
// capital and liabilities plus capital, computed and then shown on the
// screen and, on request, on paper.
#pragma once

#include <optional>
#include <vector>

#include "reports/income_statement.h"
#include "reports/report_lines.h"
#include "reports/report_stop.h"
#include "services/console.h"
#include "shell/books.h"

namespace brambledge {

struct BalanceSheet {
  std::vector<StatementLine> assets;  // balances as they are
  std::optional<double> totalAssets;
  std::vector<StatementLine> liabilities;  // credit balances shown positive
  // The plain sum of the liability balances: negative for credit balances.
  std::optional<double> totalLiabilities;
  std::vector<StatementLine> capital;  // credit balances shown positive
  // The capital accounts' credit balances, less the expenses, plus the
  // revenues.
  std::optional<double> totalCapital;
  std::optional<double> netIncome;
  std::optional<double> liabilitiesPlusCapital;  // totalCapital minus totalLiabilities
  // A value beyond the number range: the values from it on are left out.
  ReportStop stop;
};

// Asset accounts are those of type exactly "A", liability accounts "L",
// capital accounts "C", each in chart order, with the balances the income
// statement set; an account number without an index is listed nowhere. An
// income statement that stopped leaves the whole sheet out.
BalanceSheet computeBalanceSheet(const Books& books, const IncomeStatement& income);

// The heading, the three sections with their totals and the closing lines;
// on paper too when printing, then the closing form feed. Stops the program
// where the first value left out would be shown.
void renderBalanceSheet(Console& console, const BalanceSheet& sheet, const ReportHeading& heading,
                        bool printing);

}  // namespace brambledge
