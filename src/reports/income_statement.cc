#include <optional>
#include <string>
#include <string_view>

#include "reports/account_totals.h"
#include "reports/report_lines.h"
#include "reports/report_steps.h"
#include "reports/reports.h"
#include "services/numbers.h"
#include "services/output_lines.h"

namespace brambledge {

namespace {

constexpr int kHeadingColumn = 20;
constexpr std::string_view kAccountAmountMask = "      ######.##";
constexpr std::string_view kTotalMask = "######.##";

void writeHeading(Ledger& ledger, Channel channel) {
  Console& console = ledger.console;
  showLineAt(console, channel, kHeadingColumn, ledger.files.fieldValue(ledger.company.companyName));
  showLineAt(console, channel, kHeadingColumn, "INCOME STATEMENT");
  showLine(console, channel, ledger.currentDate);
  // A full line of hyphens: the line end after it leaves an empty line.
  showLine(console, channel, std::string(80, '-'));
}

// The account's name as stored in the chart, then the amount.
void writeAccountLine(Ledger& ledger, Channel channel, double amount) {
  Console& console = ledger.console;
  console.beginStatement(channel);
  console.printText(ledger.files.fieldValue(ledger.account.accountName), ItemSeparator::kAdjacent);
  printAmounts(console, channel, kAccountAmountMask, {amount});
}

bool accountTypeIs(Ledger& ledger, std::string_view type) {
  return ledger.files.fieldValue(ledger.account.accountType) == type;
}

// Sets the balance of every chart account and lists the revenue accounts,
// credit balances shown positive; returns the revenue total.
double listRevenues(Ledger& ledger, bool printing) {
  RecordFiles& files = ledger.files;
  double totalRevenues = 0;
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    // An account number with no place in the totals has no balance and is
    // listed nowhere.
    const std::optional<int> index = accountIndex(files.fieldValue(ledger.account.accountNumber));
    if (!index) continue;
    const double balance = settleBalance(ledger.totals, *index);
    if (!accountTypeIs(ledger, "R")) continue;
    toScreenAndPaper(printing,
                     [&](Channel channel) { writeAccountLine(ledger, channel, -balance); });
    totalRevenues = checkRange(totalRevenues - balance);
  }
  return totalRevenues;
}

// Lists the expense accounts by the balances set before, debit balances
// shown positive; returns the expense total.
double listExpenses(Ledger& ledger, bool printing) {
  RecordFiles& files = ledger.files;
  double totalExpenses = 0;
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    if (!accountTypeIs(ledger, "E")) continue;
    const std::optional<int> index = accountIndex(files.fieldValue(ledger.account.accountNumber));
    if (!index) continue;
    const double balance = ledger.totals.balance[*index];
    toScreenAndPaper(printing,
                     [&](Channel channel) { writeAccountLine(ledger, channel, balance); });
    totalExpenses = checkRange(totalExpenses + balance);
  }
  return totalExpenses;
}

}  // namespace

CycleStep showIncomeStatement(Ledger& ledger) {
  Console& console = ledger.console;
  ledger.hardCopyAnswer = console.askText("DO YOU WANT A HARD COPY (Y OR N)", true);
  console.clearScreen();
  toScreenAndPaper(statementPrints(ledger),
                   [&](Channel channel) { writeHeading(ledger, channel); });
  ledger.incomeStatementPending = true;
  return accumulateTotals(ledger);
}

CycleStep showIncomeStatementBody(Ledger& ledger) {
  Console& console = ledger.console;
  IncomeStatementTotals& income = ledger.income;
  const bool printing = statementPrints(ledger);
  ledger.incomeStatementPending = false;

  income.totalRevenues = listRevenues(ledger, printing);
  toScreenAndPaper(printing, [&](Channel channel) {
    showLineAt(console, channel, 25, "-----------");
    printLabelledAmounts(console, channel, 9, "TOTAL REVENUES ", 24, kTotalMask,
                         {income.totalRevenues});
    showLine(console, channel, " ");
    showLine(console, channel, "EXPENSES");
  });

  income.totalExpenses = listExpenses(ledger, printing);
  const double netIncome = checkRange(income.totalRevenues - income.totalExpenses);
  toScreenAndPaper(printing, [&](Channel channel) {
    showLineAt(console, channel, 25, "-----------");
    printLabelledAmounts(console, channel, 9, "TOTAL EXPENSES", 27, kTotalMask,
                         {income.totalExpenses});
    showLine(console, channel, " ");
    printLabelledAmounts(console, channel, 8, "NET INCOME", 27, kTotalMask, {netIncome});
  });
  if (printing) showFormFeedLine(console);

  console.askText("PRESS ENTER TO CONTINUE", false);
  return showBalanceSheet(ledger);
}

}  // namespace brambledge
