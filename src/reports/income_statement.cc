/*
 * Builds an income statement from the books and then shows it, on the screen first and on paper
 * when asked. The computation settles the account balances and fills in lines and totals in the
 * order they will be shown; a value beyond the range is kept as a stop and what follows it stays
 * unset. The rendering walks the same order and ends the program at the first value left out. The
 * menu step then passes the finished statement on to the balance sheet, which relies on the
 * balances settled here.
 */
#include "reports/income_statement.h"

#include <string>
#include <string_view>

#include "reports/balance_sheet.h"
#include "reports/reports.h"
#include "services/hard_copy.h"
#include "services/numbers.h"
#include "services/output_lines.h"
#include "shell/account_type.h"

namespace brambledge {

namespace {

constexpr int kHeadingColumn = 20;
constexpr std::string_view kAccountAmountMask = "      ######.##";
constexpr std::string_view kTotalMask = "######.##";
constexpr std::string_view kTotalRule = "-----------";
constexpr int kTotalRuleColumn = 25;

void writeHeading(Console& console, Channel channel, const ReportHeading& heading) {
  showLineAt(console, channel, kHeadingColumn, heading.companyName);
  showLineAt(console, channel, kHeadingColumn, "INCOME STATEMENT");
  showLine(console, channel, heading.date);
  // A full line of hyphens: the line end after it leaves an empty line.
  showLine(console, channel, std::string(80, '-'));
}

// The name goes out before the mask is set, since printText would otherwise lay it out by the
// mask. The amount follows directly, so its column depends on the length of the stored name.
void writeLine(Console& console, Channel channel, const StatementLine& line) {
  console.beginStatement(channel);
  console.printText(line.accountName, ItemSeparator::kAdjacent);
  printAmounts(console, kAccountAmountMask, {line.amount});
}

void writeRevenues(Console& console, bool printing, const IncomeStatement& statement) {
  for (std::size_t i = 0; i < statement.revenues.size(); ++i) {
    writeLine(console, Channel::kScreen, statement.revenues[i]);
    // With three lines and revenuesCounted at 2, the third (i = 2) reaches the screen and the stop
    // is thrown before it reaches paper. When every listed line was counted, a stop waits until
    // the missing total is asked for.
    if (i >= statement.revenuesCounted) statement.stop.stopIfStopped();
    if (printing) writeLine(console, Channel::kPrinter, statement.revenues[i]);
  }
}

// Unlike a revenue, an expense whose addition went beyond the range is shown on both channels; the
// program stops at the total after it.
void writeExpenses(Console& console, bool printing, const IncomeStatement& statement) {
  for (const StatementLine& line : statement.expenses) {
    toScreenAndPaper(printing, [&](Channel channel) { writeLine(console, channel, line); });
  }
}

// Settles the balance of every chart account, whatever its type, in the one
// pass that lists the revenue accounts: a balance beyond the range stops the
// revenues at that account.
void settleBalancesAndListRevenues(const Books& books, IncomeStatement& statement) {
  double totalRevenues = 0;
  for (const ChartAccount& account : books.chart) {
    const bool counted = statement.stop.attempt([&] {
      const std::optional<int> index = accountIndex(account.accountNumber);
      // Returning here, or at the type test below, counts as a completed step: the account is
      // passed over and the pass goes on.
      if (!index) return;
      // Settled ahead of the type test because computeExpenses later reads the balances of other
      // accounts from the totals.
      const double balance = settleBalance(statement.totals, *index);
      if (accountTypeOf(account.accountType) != AccountType::kRevenue) return;
      // A balance of -500 is listed as 500 and raises the total by 500. The line is added before
      // the sum is tested, so an account that overflows the sum is listed but not counted.
      statement.revenues.push_back({*index, account.accountName, -balance});
      totalRevenues = holdToRange(totalRevenues - balance);
      ++statement.revenuesCounted;
    });
    if (!counted) return;
  }
  statement.totalRevenues = totalRevenues;
}

void computeExpenses(const Books& books, IncomeStatement& statement) {
  double totalExpenses = 0;
  for (const ChartAccount& account : books.chart) {
    if (accountTypeOf(account.accountType) != AccountType::kExpense) continue;
    const std::optional<int> index = accountIndex(account.accountNumber);
    if (!index) continue;
    const double balance = statement.totals.balance[*index];
    statement.expenses.push_back({*index, account.accountName, balance});
    if (!statement.stop.attempt([&] { totalExpenses = holdToRange(totalExpenses + balance); })) {
      return;
    }
  }
  statement.totalExpenses = totalExpenses;
}

}  // namespace

IncomeStatement computeIncomeStatement(const Books& books, const JournalSelection& selection) {
  IncomeStatement statement;
  if (!statement.stop.attempt([&] { statement.totals = computeAccountTotals(books, selection); })) {
    return statement;
  }
  settleBalancesAndListRevenues(books, statement);
  // An unset total means the pass broke off, possibly with later balances unsettled, so the
  // expenses must not be taken from them.
  if (!statement.totalRevenues) return statement;
  computeExpenses(books, statement);
  if (!statement.totalExpenses) return statement;
  // The result needs no test: after a stop netIncome stays unset, and the rendering stops there.
  statement.stop.attempt([&] {
    statement.netIncome = holdToRange(*statement.totalRevenues - *statement.totalExpenses);
  });
  return statement;
}

void renderIncomeStatement(Console& console, const IncomeStatement& statement,
                           const ReportHeading& heading, bool printing) {
  const ReportStop& stop = statement.stop;
  toScreenAndPaper(printing, [&](Channel channel) { writeHeading(console, channel, heading); });

  writeRevenues(console, printing, statement);
  // Taken ahead of the block, so a missing total ends the program before the rule and label
  // appear.
  const double totalRevenues = stop.valueOrStop(statement.totalRevenues);
  toScreenAndPaper(printing, [&](Channel channel) {
    showLineAt(console, channel, kTotalRuleColumn, kTotalRule);
    printLabelledAmounts(console, channel, 9, "TOTAL REVENUES ", 24, kTotalMask, {totalRevenues});
    showLine(console, channel, " ");
    showLine(console, channel, "EXPENSES");
  });

  writeExpenses(console, printing, statement);
  const double totalExpenses = stop.valueOrStop(statement.totalExpenses);
  toScreenAndPaper(printing, [&](Channel channel) {
    showLineAt(console, channel, kTotalRuleColumn, kTotalRule);
    printLabelledAmounts(console, channel, 9, "TOTAL EXPENSES", 27, kTotalMask, {totalExpenses});
    showLine(console, channel, " ");
    beginLabelledLine(console, channel, 8, "NET INCOME", 27);
    // Taken inside the block: when the net income is missing, its label is already on the screen
    // as the program stops, and paper never gets that line.
    printAmounts(console, kTotalMask, {stop.valueOrStop(statement.netIncome)});
  });
  if (printing) showFormFeedLine(console);
}

CycleStep showIncomeStatement(Ledger& ledger) {
  Console& console = ledger.console;
  // Both statements print by this one answer.
  const bool printing = printsOnlyOnYes(console.askText("DO YOU WANT A HARD COPY (Y OR N)", true));
  console.clearScreen();
  const ReportHeading heading{ledger.books.companyName, ledger.currentDate};
  const IncomeStatement statement = computeIncomeStatement(ledger.books);
  renderIncomeStatement(console, statement, heading, printing);
  console.askText("PRESS ENTER TO CONTINUE", false);

  console.clearScreen();
  // Reached only with a complete statement, because the rendering above throws for a value left
  // out.
  renderBalanceSheet(console, computeBalanceSheet(ledger.books, statement), heading, printing);
  console.askText("PRESS ENTER TO CONTINUE", false);
  console.clearScreen();
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
