// brambledge-report's figures, cell by cell, against hledger's on the
// journal brambledge-export writes of the same books: the sample ledger and
// a generated year.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

// hledger's balance report as CSV, by account number ("Assets:01 CASH" is
// 1), each amount times `sign`; accounts that `query` selects, empty ones
// too.
Cells hledgerCells(const std::string& journal, std::vector<std::string> flags,
                   const std::string& query, int sign) {
  // Without --no-total there would be a closing row with no account number to parse below.
  std::vector<std::string> command = {hledgerProgram(), "-f", journal, "balance", "-O", "csv",
                                      "--no-total",     "-E"};
  command.insert(command.end(), flags.begin(), flags.end());
  command.push_back(query);
  const CommandResult run = runCommand(command);
  EXPECT_EQ(run.status, 0) << run.err;
  Cells cells;
  const auto rows = csvRows(run.out);
  // No rows at all is not reported here; expectSameAccounts fails on an empty result.
  if (rows.empty()) return cells;
  // The first header cell stands over the account names, so the period labels start at the second.
  cells.columns.assign(rows[0].begin() + 1, rows[0].end());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string& account = rows[i][0];
    // Going through an integer drops leading zeros and stops at the blank before the name:
    // "Assets:01 CASH" gives "1", the key the report's rows are looked up by.
    const std::string number = std::to_string(std::stoi(account.substr(account.find(':') + 1)));
    for (std::size_t c = 1; c < rows[i].size(); ++c) {
      // hledger shows credit balances as negative, so a sign of -1 turns revenues, liabilities and
      // equity into the positive figures the report prints.
      cells.rows[number].push_back(sign * cellCents(rows[i][c]));
    }
  }
  return cells;
}

// Every account row hledger has, in every column, and the sum of them by
// column.
std::vector<Cents> expectSameAccounts(const Cells& report, const Cells& hledger,
                                      std::size_t columns) {
  std::vector<Cents> sums(columns, 0);
  EXPECT_FALSE(hledger.rows.empty());
  for (const auto& [number, cells] : hledger.rows) {
    SCOPED_TRACE("account " + number);
    const auto row = report.rows.find(number);
    // hledger's row must have exactly this many columns, but the report's may have more, since its
    // total column comes last and is compared by the callers.
    if (row == report.rows.end() || cells.size() != columns || row->second.size() < columns) {
      ADD_FAILURE() << "no row, or not " << columns << " columns";
      continue;
    }
    for (std::size_t c = 0; c < columns; ++c) {
      EXPECT_EQ(row->second[c], cells[c]) << "column " << c;
      // The sums are built from hledger's cells, not the report's, so the report's total rows are
      // checked against independent figures. A skipped account is missing from them.
      sums[c] += cells[c];
    }
  }
  return sums;
}

// The length of a decides, so b must have at least as many columns.
std::vector<Cents> difference(const std::vector<Cents>& a, const std::vector<Cents>& b) {
  std::vector<Cents> result;
  for (std::size_t i = 0; i < a.size(); ++i) result.push_back(a[i] - b[i]);
  return result;
}

// As in difference, b must be at least as long as a.
std::vector<Cents> sum(const std::vector<Cents>& a, const std::vector<Cents>& b) {
  std::vector<Cents> result;
  for (std::size_t i = 0; i < a.size(); ++i) result.push_back(a[i] + b[i]);
  return result;
}

// Each of the three comparisons exports the books again, to the same file name in the folder.
std::string exported(const LedgerFolder& folder, const std::string& base) {
  const std::string journal = folder.file("books.journal");
  const CommandResult run = runExport({folder.base(base), "-o", journal});
  EXPECT_EQ(run.status, 0) << run.err;
  return journal;
}

// The income statement by month: each revenue and expense account, the
// totals and the net income in every month, and the whole span's in the
// total column.
void expectIncomeByMonth(const LedgerFolder& folder, const std::string& base) {
  SCOPED_TRACE("income --monthly");
  const std::string journal = exported(folder, base);
  const Cells report = reportCells({"income", "--monthly", "--format", "csv", folder.base(base)});
  const Cells revenues = hledgerCells(journal, {"-M"}, "^Revenue", -1);
  const Cells expenses = hledgerCells(journal, {"-M"}, "^Expenses", 1);
  const std::size_t months = revenues.columns.size();
  // The extra column is the total. A failed ASSERT leaves only this function, so the test still
  // goes on to its other comparisons.
  ASSERT_EQ(report.columns.size(), months + 1);
  for (std::size_t c = 0; c < months; ++c) EXPECT_EQ(report.columns[c], revenues.columns[c]);
  EXPECT_EQ(report.columns.back(), "TOTAL");
  const std::vector<Cents> totalRevenues = expectSameAccounts(report, revenues, months);
  // Expenses are held to the number of months the revenues have: a row of another length fails.
  const std::vector<Cents> totalExpenses = expectSameAccounts(report, expenses, months);
  ASSERT_EQ(report.rows.at("TOTAL REVENUES").size(), months + 1);
  for (std::size_t c = 0; c < months; ++c) {
    EXPECT_EQ(report.rows.at("TOTAL REVENUES")[c], totalRevenues[c]);
    EXPECT_EQ(report.rows.at("TOTAL EXPENSES")[c], totalExpenses[c]);
    EXPECT_EQ(report.rows.at("NET INCOME")[c], totalRevenues[c] - totalExpenses[c]);
  }
  // The total column is the whole span's statement.
  const Cells wholeRevenues = hledgerCells(journal, {}, "^Revenue", -1);
  // Without a period flag hledger gives one balance for each account, so cells[0] is the whole
  // span's figure and belongs in the report's last column.
  for (const auto& [number, cells] : wholeRevenues.rows) {
    EXPECT_EQ(report.rows.at(number).back(), cells[0]) << "account " << number;
  }
  // The span's total is found by adding up the months, which also ties the total column to the
  // monthly ones.
  Cents all = 0;
  for (const Cents month : totalRevenues) all += month;
  EXPECT_EQ(report.rows.at("TOTAL REVENUES").back(), all);
}

// The balance sheet at each quarter's end: every balance-sheet account's
// balance to date, the totals, and the year's net income to date carried
// into capital.
void expectBalanceByQuarter(const LedgerFolder& folder, const std::string& base) {
  SCOPED_TRACE("balance --quarterly");
  const std::string journal = exported(folder, base);
  const Cells report =
      reportCells({"balance", "--quarterly", "--format", "csv", folder.base(base)});
  // -Q makes a column for each quarter, and -H shows the balance at its end instead of the change
  // within it.
  const std::vector<std::string> toDate = {"-Q", "-H"};
  const Cells assets = hledgerCells(journal, toDate, "^Assets", 1);
  const Cells liabilities = hledgerCells(journal, toDate, "^Liabilities", -1);
  const Cells capital = hledgerCells(journal, toDate, "^Equity", -1);
  const Cells revenues = hledgerCells(journal, toDate, "^Revenue", -1);
  const Cells expenses = hledgerCells(journal, toDate, "^Expenses", 1);
  const std::size_t quarters = assets.columns.size();
  ASSERT_EQ(report.columns.size(), quarters);
  for (std::size_t c = 0; c < quarters; ++c) {
    // hledger writes 1983Q1.
    std::string label = assets.columns[c];
    // The insert makes 1983Q1 into 1983-Q1, the report's way of writing it.
    EXPECT_EQ(report.columns[c], label.insert(4, "-"));
  }
  const std::vector<Cents> totalAssets = expectSameAccounts(report, assets, quarters);
  const std::vector<Cents> totalLiabilities = expectSameAccounts(report, liabilities, quarters);
  const std::vector<Cents> capitalAccounts = expectSameAccounts(report, capital, quarters);
  // Revenues less expenses, both to date, so the figure grows through the year: net income of 100
  // in the first quarter and 50 in the second gives 100 and 150.
  std::vector<Cents> netIncome(quarters, 0);
  for (const auto& [number, cells] : revenues.rows) netIncome = sum(netIncome, cells);
  for (const auto& [number, cells] : expenses.rows) netIncome = difference(netIncome, cells);
  EXPECT_EQ(report.rows.at("TOTAL ASSETS"), totalAssets);
  EXPECT_EQ(report.rows.at("TOTAL LIABILITIES"), totalLiabilities);
  EXPECT_EQ(report.rows.at("NET INCOME TO RETAINED EARNINGS"), netIncome);
  EXPECT_EQ(report.rows.at("TOTAL CAPITAL"), sum(capitalAccounts, netIncome));
  EXPECT_EQ(report.rows.at("LIABILITIES PLUS CAPITAL"),
            sum(sum(capitalAccounts, netIncome), totalLiabilities));
}

// Each account's debits less credits in each year, and in all of them.
void expectSummaryByYear(const LedgerFolder& folder, const std::string& base) {
  SCOPED_TRACE("summary --yearly");
  const std::string journal = exported(folder, base);
  const Cells report = reportCells({"summary", "--yearly", "--format", "csv", folder.base(base)});
  // The query "^" matches every account, and the sign of 1 keeps hledger's own sense, debits less
  // credits, for credit accounts too.
  const Cells years = hledgerCells(journal, {"-Y"}, "^", 1);
  ASSERT_EQ(report.columns.size(), years.columns.size() + 1);
  EXPECT_EQ(report.columns.front(), years.columns.front());
  expectSameAccounts(report, years, years.columns.size());
  // These single balances over all years are for the report's last column, which
  // expectSameAccounts did not compare.
  for (const auto& [number, cells] : hledgerCells(journal, {}, "^", 1).rows) {
    EXPECT_EQ(report.rows.at(number).back(), cells[0]) << "account " << number;
  }
}

TEST(ReportAgainstHledger, TheSampleLedger) {
  LedgerFolder folder;
  writeSample(folder);
  expectIncomeByMonth(folder, "DEMO");
  expectBalanceByQuarter(folder, "DEMO");
  expectSummaryByYear(folder, "DEMO");
}

// A year of 1985 with every kind of account, amounts of cents, dates in
// every written form the program reads, and one account number written
// three ways.
void writeGeneratedYear(const LedgerFolder& folder, unsigned seed) {
  // The engine gives the same sequence for the same seed under any standard library; the
  // distributions need not, so numbers are taken with % instead.
  std::mt19937 random(seed);
  const std::pair<const char*, const char*> accounts[] = {
      {"1", "A"},  {"2", "A"},  {"3", "A"},  {"20", "L"}, {"21", "L"}, {"30", "C"},
      {"31", "C"}, {"40", "R"}, {"41", "R"}, {"50", "E"}, {"51", "E"}, {"52", "E"}};
  std::string chart;
  for (const auto& [number, type] : accounts) {
    chart += accountRecord(number, std::string("ACCOUNT ") + number, type);
  }
  std::string journal;
  const int transactions = 400;
  for (int i = 0; i < transactions; ++i) {
    const int month = 1 + static_cast<int>(random() % 12);
    // Stopping at 28 makes the day valid in every month.
    const int day = 1 + static_cast<int>(random() % 28);
    char date[16];
    // Slashes or dashes, with or without leading zeros: the fifth of March is 03/05/85, 3/5/85,
    // 03-05-85 or 3-5-85.
    const char* forms[] = {"%02d/%02d/85", "%d/%d/85", "%02d-%02d-85", "%d-%d-85"};
    std::snprintf(date, sizeof date, forms[random() % 4], month, day);
    const long cents = 1 + static_cast<long>(random() % 300000);
    // Adding 100 and dropping the first digit keeps the cents at two digits: 1205 gives "12" and
    // "105", so 12.05.
    const std::string amount =
        std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
    // The two accounts are drawn separately and can be the same one, in which case the entry
    // cancels out.
    const std::string debit = accounts[random() % std::size(accounts)].first;
    const std::string credit = accounts[random() % std::size(accounts)].first;
    const auto spelled = [&](const std::string& number) {
      // With the "1" in the chart these are the three spellings, and all must end up in one row.
      return number == "1" ? std::string(random() % 2 ? "01" : " 1") : number;
    };
    journal += journalRecord(date, "ENTRY " + std::to_string(i + 1), amount, spelled(debit),
                             spelled(credit));
  }
  folder.write("Y", journal);
  folder.write("YA", chart);
  // The company record carries the number of journal records written above.
  folder.write("YN", companyRecord("GENERATED YEAR", " " + std::to_string(transactions)));
}

TEST(ReportAgainstHledger, AGeneratedYear) {
  for (const unsigned seed : {7u, 1985u}) {
    // Naming the seed in a failure tells which generated year to look at.
    SCOPED_TRACE("seed " + std::to_string(seed));
    LedgerFolder folder;
    writeGeneratedYear(folder, seed);
    expectIncomeByMonth(folder, "Y");
    expectBalanceByQuarter(folder, "Y");
    expectSummaryByYear(folder, "Y");
  }
}

}  // namespace
}  // namespace brambledge::testing
