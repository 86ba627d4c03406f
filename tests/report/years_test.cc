// Two years: the sample ledger, and the ledger brambledge-close made from it
// with a few transactions of its own, reported together.
#include <gtest/gtest.h>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

constexpr Cents kGiftSales = 50000, kRent = 85000, kPlantSales = 120000;

// DEMO, then DEMO84 closed from it with account 41 renamed, a new revenue
// account 43, and three transactions: gift sales paid in cash, rent paid in cash, plant sales on
// account.
void writeTwoYears(const LedgerFolder& folder) {
  writeSample(folder);
  const CommandResult close = runCommand(
      {BRAMBLEDGE_CLOSE_PROGRAM, "--retained", "30", folder.base("DEMO"), folder.base("DEMO84")});
  ASSERT_EQ(close.status, 0) << close.err;
  // Account 41 renamed in the second year, and a new account 43.
  std::string chart = folder.read("DEMO84A");
  for (std::size_t at = 0; at < chart.size(); at += 128) {
    if (chart.compare(at, 2, "41") == 0) {
      chart.replace(at, 128, accountRecord("41", "DESIGN FEES", "R"));
    }
  }
  folder.write("DEMO84A", chart + accountRecord("43", "GIFT SALES", "R"));
  std::string journal = folder.read("DEMO84");
  const std::size_t opening = journal.size() / 128;
  journal += journalRecord("02/01/84", "GIFT SALES", "500.00", "1", "43") +
             journalRecord("02/15/84", "RENT FOR FEBRUARY", "850", "52", "1") +
             journalRecord("3/10/84", "PLANT SALES", "1200.00", "2", "40");
  folder.write("DEMO84", journal);
  folder.write("DEMO84N", companyRecord("BRAMBLE HILL NURSERY", " " + std::to_string(opening + 3)));
}

// A single year's only column, by row.
std::map<std::string, Cents> oneYear(const LedgerFolder& folder, const std::string& report) {
  std::map<std::string, Cents> column;
  for (const auto& [row, cells] :
       reportCells({report, "--format", "csv", folder.base("DEMO")}).rows) {
    column[row] = cells.at(0);
  }
  return column;
}

TEST(ReportYears, IncomeOfEachYearAndBothFromTwoLedgers) {
  LedgerFolder folder;
  writeTwoYears(folder);
  const std::map<std::string, Cents> first = oneYear(folder, "income");
  const Cells both = reportCells(
      {"income", "--yearly", "--format", "csv", folder.base("DEMO"), folder.base("DEMO84")});
  EXPECT_EQ(both.columns, (std::vector<std::string>{"1983", "1984", "TOTAL"}));
  std::map<std::string, Cents> second;
  for (const auto& [row, cells] : both.rows) {
    ASSERT_EQ(cells.size(), 3u) << row;
    EXPECT_EQ(cells[2], cells[0] + cells[1]) << row;
    second[row] = cells[1];
    if (row != "43") {
      EXPECT_EQ(cells[0], first.at(row)) << row;
    }
  }
  // The opening transactions carry no income into the second year.
  const std::map<std::string, Cents> expected = {{"40", kPlantSales},
                                                 {"41", 0},
                                                 {"42", 0},
                                                 {"43", kGiftSales},
                                                 {"50", 0},
                                                 {"51", 0},
                                                 {"52", kRent},
                                                 {"53", 0},
                                                 {"54", 0},
                                                 {"55", 0},
                                                 {"56", 0},
                                                 {"57", 0},
                                                 {"TOTAL REVENUES", kGiftSales + kPlantSales},
                                                 {"TOTAL EXPENSES", kRent},
                                                 {"NET INCOME", kGiftSales + kPlantSales - kRent}};
  EXPECT_EQ(second, expected);

  // The account of the second year alone has no figure in the first; an
  // account renamed goes by its latest name.
  const CommandResult run = runReport(
      {"income", "--yearly", "--format", "csv", folder.base("DEMO"), folder.base("DEMO84")});
  std::map<std::string, std::vector<std::string>> rows;
  for (const auto& row : csvRows(run.out)) rows[row[0]] = row;
  EXPECT_EQ(rows["43"], (std::vector<std::string>{"43", "GIFT SALES", "", "500.00", "500.00"}));
  EXPECT_EQ(rows["41"],
            (std::vector<std::string>{"41", "DESIGN FEES", "7150.00", "0.00", "7150.00"}));
}

TEST(ReportYears, TheSecondYearsBalancesAreTheFirstsPlusItsTransactions) {
  LedgerFolder folder;
  writeTwoYears(folder);
  const std::map<std::string, Cents> first = oneYear(folder, "balance");
  const Cells both = reportCells(
      {"balance", "--yearly", "--format", "csv", folder.base("DEMO"), folder.base("DEMO84")});
  EXPECT_EQ(both.columns, (std::vector<std::string>{"1983", "1984"}));
  const Cents firstIncome = first.at("NET INCOME TO RETAINED EARNINGS");
  // Cash takes the gift sales and pays the rent; receivables take the
  // plant sales; the retained earnings account 30 takes the first year's
  // net income; the rest stand as they were.
  std::map<std::string, Cents> moved = {
      {"1", kGiftSales - kRent},
      {"2", kPlantSales},
      {"30", firstIncome},
      {"TOTAL ASSETS", kGiftSales - kRent + kPlantSales},
      {"NET INCOME TO RETAINED EARNINGS", kGiftSales + kPlantSales - kRent - firstIncome}};
  moved["TOTAL CAPITAL"] = moved["TOTAL ASSETS"];
  moved["LIABILITIES PLUS CAPITAL"] = moved["TOTAL ASSETS"];
  for (const auto& [row, cells] : both.rows) {
    ASSERT_EQ(cells.size(), 2u) << row;
    EXPECT_EQ(cells[0], first.at(row)) << row;
    EXPECT_EQ(cells[1], first.at(row) + moved[row]) << row;
  }
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_EQ(both.rows.at("LIABILITIES PLUS CAPITAL")[c], both.rows.at("TOTAL ASSETS")[c]);
  }
}

// Summed over both years, each account's activity is the first year's and
// the second's own: the opening transactions, which carry the first
// year's balances again, are not counted.
TEST(ReportYears, NothingCountsTwice) {
  LedgerFolder folder;
  writeTwoYears(folder);
  const Cells first = reportCells({"summary", "--format", "csv", folder.base("DEMO")});
  const Cells both = reportCells(
      {"summary", "--yearly", "--format", "csv", folder.base("DEMO"), folder.base("DEMO84")});
  const Cents firstCash = first.rows.at("1").at(2);
  EXPECT_EQ(both.rows.at("1"),
            (std::vector<Cents>{firstCash, kGiftSales - kRent, firstCash + kGiftSales - kRent}));
  EXPECT_EQ(both.rows.at("30").at(1), 0);  // the retained income came by an opening transaction

  // The register's running balance goes on from the first year.
  const CommandResult run = runReport({"register", "--account", "1", "--format", "csv",
                                       folder.base("DEMO"), folder.base("DEMO84")});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = csvRows(run.out);
  EXPECT_EQ(centsOf(rows.back().back()), both.rows.at("1").back());
  EXPECT_EQ(rows.back()[2], "RENT FOR FEBRUARY");
}

TEST(ReportYears, YearsInTheWrongOrderAreRefused) {
  LedgerFolder folder;
  writeTwoYears(folder);
  const CommandResult run = runReport({"income", folder.base("DEMO84"), folder.base("DEMO")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brambledge-report: the ledgers \"" + folder.base("DEMO84") +
                         "\" (1984-01-01 to 1984-03-10) and \"" + folder.base("DEMO") +
                         "\" (1983-01-03 to 1983-03-31) overlap: name the years once each, "
                         "earliest first\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace brambledge::testing
