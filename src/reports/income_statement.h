// The income statement: the chart's revenue and expense accounts with their
// balances, the two totals and the net income, computed from the books and
// then shown on the screen and, on request, on paper.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/account_totals.h"
#include "reports/report_lines.h"
#include "reports/report_stop.h"
#include "services/console.h"
#include "shell/books.h"

namespace brambledge {

// One account of a statement section: its number's index in the totals,
// its name as stored in the chart and the amount as shown.
struct StatementLine {
  int index = 0;
  std::string accountName;
  double amount = 0;
};

struct IncomeStatement {
  // The totals of every account, with the balance (debit minus credit) of
  // every chart account whose number has an index.
  AccountTotals totals;
  std::vector<StatementLine> revenues;  // credit balances shown positive
  // The revenue lines counted into the total. Each line goes to the screen
  // before it is counted and to paper after, so a line whose count went
  // beyond the range was shown on the screen only.
  std::size_t revenuesCounted = 0;
  std::optional<double> totalRevenues;
  std::vector<StatementLine> expenses;  // debit balances shown positive
  std::optional<double> totalExpenses;
  std::optional<double> netIncome;  // totalRevenues minus totalExpenses
  // A value beyond the number range: the values from it on are left out.
  ReportStop stop;
};

// Revenue accounts are those of type exactly "R", expense accounts exactly
// "E", each in chart order; an account number without an index (a stored
// "-5") has no balance and is listed nowhere. The totals are those of the
// selected transactions.
IncomeStatement computeIncomeStatement(const Books& books, const JournalSelection& selection = {});

// The heading, the revenue lines and their total, "EXPENSES", the expense
// lines and their total, the net income; on paper too when printing, then
// the closing form feed. Stops the program where the first value left out
// would be shown.
void renderIncomeStatement(Console& console, const IncomeStatement& statement,
                           const ReportHeading& heading, bool printing);

}  // namespace brambledge
