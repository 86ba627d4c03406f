/*
 * Builds the income statement, balance sheet, accounts summary and register from the loaded
 * ledgers, using the program's own report computations. The three tables work in two passes: every
 * year is first computed with no transactions, to fix the rows and their names, and then each
 * column is computed from the transactions of its dates and added to those rows. Income and
 * summary columns may add up several ledgers, while a balance column comes from one ledger alone.
 * The register is a single walk through the journals that carries its running totals from year to
 * year.
 */
#include "report_tables.h"

#include <map>
#include <tuple>

#include "common/command_error.h"
#include "common/output_text.h"
#include "reports/account_totals.h"
#include "reports/accounts_summary.h"
#include "reports/balance_sheet.h"
#include "reports/income_statement.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

// A figure beyond the number range stops the program's reports; here it
// ends the command, naming the year.
[[noreturn]] void refuseStop(const YearLedger& year, const ProgramStop& stop) {
  throw refusal("the books of " + quotedName(year.baseName) +
                " hold a figure the reports cannot compute: " +
                std::string(errorMessage(stop.errorNumber())));
}

// The computations leave a stop in their result, and this raises it as a refusal naming the
// ledger. Call it before reading a result's optional totals, which are dereferenced without a
// check.
void refuseIfStopped(const YearLedger& year, const ReportStop& reportStop) {
  try {
    reportStop.stopIfStopped();
  } catch (const ProgramStop& stop) {
    refuseStop(year, stop);
  }
}

std::string datesOf(const ReportScope& scope) {
  return isoDate(scope.from) + " TO " + isoDate(scope.to);
}

// The last ledger named is the latest year, so its spelling of the name is the one shown.
std::string companyNameOf(const YearLedgers& ledgers) {
  return fieldText(ledgers.years.back().books.companyName);
}

std::vector<std::string> columnLabels(const ReportScope& scope) {
  std::vector<std::string> labels;
  for (const Period& period : scope.periods) labels.push_back(period.label);
  // TOTAL stands last, as its range does in columnRanges; the two must keep the same order because
  // cells are filled by position.
  if (scope.totalColumn) labels.push_back("TOTAL");
  return labels;
}

// The columns' date ranges: each period's, then all of them for the total.
std::vector<std::pair<CalendarDate, CalendarDate>> columnRanges(const ReportScope& scope) {
  std::vector<std::pair<CalendarDate, CalendarDate>> ranges;
  for (const Period& period : scope.periods) ranges.emplace_back(period.first, period.last);
  if (scope.totalColumn) ranges.emplace_back(scope.from, scope.to);
  return ranges;
}

// Only the text to match is taken from the scope's filter; the dates are the column's own.
TransactionFilter between(const ReportScope& scope, std::optional<CalendarDate> from,
                          CalendarDate to) {
  return {from, to, scope.filter.match};
}

// An empty cell turns into a number at its first addition, even of 0, so an empty cell means that
// no line was added there.
void addTo(std::optional<double>& cell, double amount) { cell = cell.value_or(0) + amount; }

// The account lines of one section of a report: an account is matched from
// year to year by its number (and, for a number the chart holds twice, by
// which of them it is), listed in the latest year's chart order, then those
// that only earlier years have, each under its latest name.
class SectionRows {
 public:
  SectionRows(LineRole role, std::size_t columns) : role_(role), columns_(columns) {}

  // The lines of one year's report of the section: names first met are
  // taken, the latest year being given first.
  template <typename Lines>
  void nameAll(const Lines& lines) {
    // Counted afresh for each year's lines: a chart holding number 12 twice gives the keys (12, 0)
    // and (12, 1) in every year, so the first 12 meets the first and the second the second.
    Occurrences occurrences;
    for (const auto& line : lines) {
      const Key key = occurrences.keyOf(line.index);
      // A row already there was named by a later year and keeps that name and place.
      if (positions_.count(key)) continue;
      // Taken before the row is added, when the size is the new row's index. Indexes stay valid as
      // `lines_` grows, where pointers to rows would not.
      positions_.emplace(key, lines_.size());
      ReportLine& row = lines_.emplace_back();
      row.kind = LineKind::kAccount;
      row.role = role_;
      row.number = std::to_string(line.index);
      row.label = fieldText(line.accountName);
      row.cells.assign(columns_, std::nullopt);
    }
  }

  // Adds one year's lines to the cells of `column`, `amountOf` giving each
  // line's figure.
  template <typename Lines, typename AmountOf>
  void add(const Lines& lines, std::size_t column, AmountOf amountOf) {
    Occurrences occurrences;
    for (const auto& line : lines) {
      // The key is taken for each line, found or not, because taking it advances the count. Lines
      // without a row are passed over, so nameAll must have seen the year first.
      const auto position = positions_.find(occurrences.keyOf(line.index));
      if (position != positions_.end())
        addTo(lines_[position->second].cells[column], amountOf(line));
    }
  }

  // Handed out for change because append moves the rows away; take them only after the last add.
  std::vector<ReportLine>& lines() { return lines_; }

 private:
  using Key = std::pair<int, int>;  // the index, and which line of that index
  struct Occurrences {
    std::map<int, int> seen;
    Key keyOf(int index) { return {index, seen[index]++}; }
  };

  LineRole role_;
  std::size_t columns_;
  std::map<Key, std::size_t> positions_;
  std::vector<ReportLine> lines_;
};

ReportLine textLine(LineKind kind, int column, std::string label, std::size_t columns,
                    LineRole role = LineRole::kOther) {
  ReportLine line;
  line.kind = kind;
  line.role = role;
  line.column = column;
  line.label = std::move(label);
  // Totals alone get cells here; headings, rules and blank lines have none, so a column must not
  // be written to them.
  if (kind == LineKind::kTotal) line.cells.assign(columns, std::nullopt);
  return line;
}

// Moves the lines out, leaving `more` with emptied rows that should not be used again.
void append(std::vector<ReportLine>& lines, std::vector<ReportLine>& more) {
  lines.insert(lines.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

// A section's rows, ruled off above its total, and a blank line after it.
void appendRuledOff(std::vector<ReportLine>& lines, std::vector<ReportLine>& rows, ReportLine total,
                    std::size_t columns) {
  append(lines, rows);
  lines.push_back(textLine(LineKind::kRule, 1, "", columns));
  lines.push_back(std::move(total));
  lines.push_back(textLine(LineKind::kBlank, 1, "", columns));
}

ReportTable tableHead(const YearLedgers& ledgers, const ReportScope& scope, std::string title) {
  ReportTable table;
  table.title = std::move(title);
  table.companyName = companyNameOf(ledgers);
  table.dates = datesOf(scope);
  table.columns = columnLabels(scope);
  // Counts the periods without the TOTAL column, which is how the two can be told apart later.
  table.periodColumns = scope.periods.size();
  return table;
}

// A computation over no transactions still lists the accounts with their names, which is what the
// naming passes need.
const std::vector<std::size_t> kNoTransactions;

}  // namespace

// Each column, the total among them, is computed from the journals for its own dates, not summed
// from other columns. A scope without a total column must hold a single period, since the rows
// then have one cell while the loop runs over every period.
ReportTable incomeTable(const YearLedgers& ledgers, const ReportScope& scope) {
  ReportTable table = tableHead(ledgers, scope, "INCOME STATEMENT");
  // The whole of the dates is the total of them.
  if (!scope.totalColumn) table.columns = {"TOTAL"};
  const std::size_t columns = table.columns.size();
  SectionRows revenues(LineRole::kRevenue, columns), expenses(LineRole::kExpense, columns);
  // Latest year first, because nameAll keeps the first name and order it meets.
  for (auto year = ledgers.years.rbegin(); year != ledgers.years.rend(); ++year) {
    const IncomeStatement named =
        computeIncomeStatement(year->books, JournalSelection(kNoTransactions));
    revenues.nameAll(named.revenues);
    expenses.nameAll(named.expenses);
  }
  ReportLine totalRevenues =
      textLine(LineKind::kTotal, 9, "TOTAL REVENUES", columns, LineRole::kTotalRevenues);
  ReportLine totalExpenses =
      textLine(LineKind::kTotal, 9, "TOTAL EXPENSES", columns, LineRole::kTotalExpenses);
  ReportLine netIncome = textLine(LineKind::kTotal, 8, "NET INCOME", columns, LineRole::kNetIncome);
  const auto ranges = columnRanges(scope);
  for (std::size_t column = 0; column < ranges.size(); ++column) {
    const auto& [from, to] = ranges[column];
    // A range can reach into two ledgers, as a year's end within a month does, so the figures of
    // each are added to the same column.
    for (const std::size_t y : ledgers.yearsBetween(from, to)) {
      const YearLedger& year = ledgers.years[y];
      // Opening transactions are left out: they carry the year before's balances, which are not
      // income or expense of these dates.
      const std::vector<std::size_t> counted =
          ledgers.transactions(y, between(scope, from, to), false);
      const IncomeStatement statement =
          computeIncomeStatement(year.books, JournalSelection(counted));
      // Must come before the totals below are dereferenced.
      refuseIfStopped(year, statement.stop);
      const auto amount = [](const StatementLine& line) { return line.amount; };
      revenues.add(statement.revenues, column, amount);
      expenses.add(statement.expenses, column, amount);
      addTo(totalRevenues.cells[column], *statement.totalRevenues);
      addTo(totalExpenses.cells[column], *statement.totalExpenses);
      addTo(netIncome.cells[column], *statement.netIncome);
    }
  }
  std::vector<ReportLine>& lines = table.lines;
  // Rows and totals are moved into the table from here on, so every column has to be filled by
  // now.
  appendRuledOff(lines, revenues.lines(), std::move(totalRevenues), columns);
  lines.push_back(textLine(LineKind::kHeading, 1, "EXPENSES", columns));
  appendRuledOff(lines, expenses.lines(), std::move(totalExpenses), columns);
  lines.push_back(std::move(netIncome));
  return table;
}

// A column shows the balances at its period's last day, so scope.from does not limit what is
// counted. With ledgers for 1983 and 1984, the column for March 1984 reads the 1984 ledger alone,
// from its opening transactions to 1984-03-31.
ReportTable balanceTable(const YearLedgers& ledgers, const ReportScope& scope) {
  ReportTable table = tableHead(ledgers, scope, "BALANCE SHEET");
  const std::size_t columns = table.columns.size();
  SectionRows assets(LineRole::kAsset, columns), liabilities(LineRole::kOther, columns),
      capital(LineRole::kOther, columns);
  for (auto year = ledgers.years.rbegin(); year != ledgers.years.rend(); ++year) {
    const BalanceSheet named = computeBalanceSheet(
        year->books, computeIncomeStatement(year->books, JournalSelection(kNoTransactions)));
    assets.nameAll(named.assets);
    liabilities.nameAll(named.liabilities);
    capital.nameAll(named.capital);
  }
  ReportLine totalAssets = textLine(LineKind::kTotal, 12, "TOTAL ASSETS", columns);
  ReportLine totalLiabilities = textLine(LineKind::kTotal, 12, "TOTAL LIABILITIES", columns);
  ReportLine netIncome = textLine(LineKind::kTotal, 1, "NET INCOME TO RETAINED EARNINGS", columns,
                                  LineRole::kNetIncome);
  ReportLine totalCapital = textLine(LineKind::kTotal, 12, "TOTAL CAPITAL", columns);
  ReportLine liabilitiesPlusCapital =
      textLine(LineKind::kTotal, 1, "LIABILITIES PLUS CAPITAL", columns);
  // Goes through the periods and not columnRanges, because balances at different dates do not add
  // up to a total.
  for (std::size_t column = 0; column < scope.periods.size(); ++column) {
    const CalendarDate at = scope.periods[column].last;
    const std::size_t y = ledgers.yearHolding(at);
    const YearLedger& year = ledgers.years[y];
    // No lower date, and the opening transactions included: they stand for the earlier years,
    // whose journals are not read for this column.
    const std::vector<std::size_t> counted =
        ledgers.transactions(y, between(scope, std::nullopt, at), true);
    // The balance sheet is computed from this net income, so both must count the same
    // transactions.
    const IncomeStatement income = computeIncomeStatement(year.books, JournalSelection(counted));
    const BalanceSheet sheet = computeBalanceSheet(year.books, income);
    refuseIfStopped(year, sheet.stop);
    const auto amount = [](const StatementLine& line) { return line.amount; };
    assets.add(sheet.assets, column, amount);
    liabilities.add(sheet.liabilities, column, amount);
    capital.add(sheet.capital, column, amount);
    // Set and not added, since exactly one ledger supplies the column.
    totalAssets.cells[column] = *sheet.totalAssets;
    // Shown as the program shows it: credit balances positive.
    totalLiabilities.cells[column] = -*sheet.totalLiabilities;
    netIncome.cells[column] = *sheet.netIncome;
    totalCapital.cells[column] = *sheet.totalCapital;
    liabilitiesPlusCapital.cells[column] = *sheet.liabilitiesPlusCapital;
  }
  std::vector<ReportLine>& lines = table.lines;
  lines.push_back(textLine(LineKind::kHeading, 8, "ASSETS", columns));
  appendRuledOff(lines, assets.lines(), std::move(totalAssets), columns);
  lines.push_back(textLine(LineKind::kHeading, 8, "LIABILITIES", columns));
  appendRuledOff(lines, liabilities.lines(), std::move(totalLiabilities), columns);
  lines.push_back(textLine(LineKind::kHeading, 8, "CAPITAL", columns));
  // appendRuledOff does not fit here: the net income belongs between the capital accounts and the
  // rule, as part of what is totalled.
  append(lines, capital.lines());
  lines.push_back(std::move(netIncome));
  lines.push_back(textLine(LineKind::kRule, 1, "", columns));
  lines.push_back(std::move(totalCapital));
  lines.push_back(textLine(LineKind::kBlank, 1, "", columns));
  lines.push_back(std::move(liabilitiesPlusCapital));
  return table;
}

// Has two layouts. With a total column, each period shows debit less credit; without one, the
// single period is spread over three columns for debit, credit and difference. In the second
// layout the column number of the loop is not used for the cells.
ReportTable summaryTable(const YearLedgers& ledgers, const ReportScope& scope,
                         std::optional<int> account) {
  ReportTable table = tableHead(ledgers, scope, "ACCOUNTS SUMMARY");
  table.numbered = true;
  const bool whole = !scope.totalColumn;
  if (whole) table.columns = {"DEBIT", "CREDIT", "DEBIT - CREDIT"};
  const std::size_t columns = table.columns.size();
  SectionRows rows(LineRole::kOther, columns);
  for (auto year = ledgers.years.rbegin(); year != ledgers.years.rend(); ++year) {
    rows.nameAll(computeSummary(year->books, JournalSelection(kNoTransactions)).lines);
  }
  const auto ranges = columnRanges(scope);
  for (std::size_t column = 0; column < ranges.size(); ++column) {
    const auto& [from, to] = ranges[column];
    for (const std::size_t y : ledgers.yearsBetween(from, to)) {
      const YearLedger& year = ledgers.years[y];
      // Only the first ledger's opening transactions count. A balance of 100 carried from 1983
      // into 1984 is already in the 1983 transactions, and counting the 1984 opening as well would
      // make it 200.
      const std::vector<std::size_t> counted =
          ledgers.transactions(y, between(scope, from, to), y == 0);
      const AccountsSummary summary = computeSummary(year.books, JournalSelection(counted));
      refuseIfStopped(year, summary.stop);
      if (!whole) {
        rows.add(summary.lines, column, [](const SummaryLine& line) { return *line.difference; });
        continue;
      }
      // The cell numbers 0, 1 and 2 follow the order of the three labels set above.
      rows.add(summary.lines, 0, [](const SummaryLine& line) { return line.debit; });
      rows.add(summary.lines, 1, [](const SummaryLine& line) { return line.credit; });
      rows.add(summary.lines, 2, [](const SummaryLine& line) { return *line.difference; });
    }
  }
  for (ReportLine& line : rows.lines()) {
    // The account is picked out only now, by the same decimal text nameAll wrote, so 5 matches
    // "5". A number the chart holds twice keeps both rows, and one it lacks gives an empty table.
    if (!account || line.number == std::to_string(*account)) table.lines.push_back(line);
  }
  return table;
}

// Lists the kept transactions year by year in journal order, not sorted by date. Dates and text
// come from scope.filter; scope.from and scope.to supply only the heading, so the caller must keep
// the two in agreement.
Register registerOf(const YearLedgers& ledgers, const ReportScope& scope,
                    std::optional<int> account) {
  Register report;
  report.companyName = companyNameOf(ledgers);
  report.dates = datesOf(scope);
  report.account = account;
  // Declared outside the loop so that the balance runs on from one ledger to the next. It counts
  // listed transactions only: one that the filter leaves out is not in the balance either.
  AccountTotals running;
  for (std::size_t y = 0; y < ledgers.years.size(); ++y) {
    const YearLedger& year = ledgers.years[y];
    const Books& books = year.books;
    if (account) {
      for (const ChartAccount& chartAccount : books.chart) {
        // The first match in a chart wins, and each later ledger overwrites the name, so the
        // latest year that has the account names it.
        if (accountIndex(chartAccount.accountNumber) == account) {
          report.accountName = fieldText(chartAccount.accountName);
          break;
        }
      }
    }
    // Made again for each year, so the title ends up with the last name found.
    report.title = account ? "REGISTER OF ACCOUNT " + std::to_string(*account) +
                                 (report.accountName.empty() ? "" : " " + report.accountName)
                           : "REGISTER";
    // Later openings repeat balances that `running` already holds from the earlier ledgers, so
    // only the first ledger's are listed.
    for (const std::size_t i : ledgers.transactions(y, scope.filter, y == 0)) {
      const JournalTransaction& transaction = books.journal[i];
      // Either side is enough to keep a transaction. Testing `account` first matters: without an
      // account, nothing is skipped.
      if (account && accountIndex(transaction.debitAccount) != account &&
          accountIndex(transaction.creditAccount) != account) {
        continue;
      }
      // The date can be dereferenced because transactions() returns dated ones only. The number is
      // the place in its own ledger's journal, counted from 1 as in the messages about unreadable
      // dates, so it starts again with each year.
      RegisterLine line{*year.dates[i],
                        static_cast<int>(i + 1),
                        fieldText(transaction.description),
                        0,
                        fieldText(transaction.debitAccount),
                        fieldText(transaction.creditAccount),
                        std::nullopt};
      try {
        line.amount = amountOf(books, i);
        if (account) {
          // Counted before the balance is settled, so each line's balance includes its own
          // transaction.
          countTransaction(running, books, i);
          line.balance = settleBalance(running, *account);
        }
      } catch (const ProgramStop& stop) {
        // Does not return, so a line whose amount or balance failed is never listed and the whole
        // register is refused.
        refuseStop(year, stop);
      }
      report.lines.push_back(std::move(line));
    }
  }
  return report;
}

}  // namespace brambledge
