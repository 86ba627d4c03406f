// The register: one account's running balance, a search in the
// descriptions, and the transactions whose dates cannot be read.
#include <gtest/gtest.h>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

// The last running balance of each account's register is the account's
// difference in the accounts summary.
TEST(ReportRegister, TheRunningBalanceEndsAtTheSummarysDifference) {
  LedgerFolder folder;
  writeSample(folder);
  for (const char* account : {"1", "2", "20", "30", "40", "52"}) {
    SCOPED_TRACE(account);
    const CommandResult run =
        runReport({"register", "--account", account, "--format", "csv", folder.base("DEMO")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = csvRows(run.out);
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0].back(), "balance");
    const Cells summary =
        reportCells({"summary", "--account", account, "--format", "csv", folder.base("DEMO")});
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(centsOf(rows.back().back()), summary.rows.at(account).at(2));
  }
}

// Rent paid twice, a sale, a loan from a parent company (its description
// holds "rent" too), and rent whose date is no date.
void writeSearchLedger(const LedgerFolder& folder) {
  folder.write("L", journalRecord("01/05/84", "RENT JANUARY", "300", "52", "1") +
                        journalRecord("01/09/84", "Sales", "1000", "1", "40") +
                        journalRecord("2/5/84", "rent february", "300.00", "52", "01") +
                        journalRecord("02/07/84", "PARENT CO LOAN", "50", "1", "40") +
                        journalRecord("13/45/84", "RENT MARCH", "999", "52", "1"));
  folder.write("LA", accountRecord("1", "CASH", "A") + accountRecord("40", "SALES", "R") +
                         accountRecord("52", "RENT", "E"));
  folder.write("LN", companyRecord("TEST BOOKS", " 5"));
}

TEST(ReportRegister, ASearchInAnyCaseAndDatesThatAreNoDates) {
  LedgerFolder folder;
  writeSearchLedger(folder);
  const std::string unreadable = "brambledge-report: " + folder.base() +
                                 ": transaction 5: the date \"13/45/84\" cannot be read, so it "
                                 "is left out\n";
  const CommandResult run =
      runReport({"register", "--account", "1", "--match", "Rent", folder.base()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, unreadable);
  EXPECT_EQ(run.out,
            "                   TEST BOOKS\n"
            "                   REGISTER OF ACCOUNT 1 CASH\n"
            "FROM 1984-01-05 TO 1984-02-07\n"
            "--------------------------------------------------------------------------------\n"
            "DATE         TN  DESCRIPTION               AMOUNT  DEBIT CREDIT     BALANCE\n"
            "1984-01-05    1  RENT JANUARY              300.00     52      1     -300.00\n"
            "1984-02-05    3  rent february             300.00     52     01     -600.00\n"
            "1984-02-07    4  PARENT CO LOAN             50.00      1     40     -550.00\n");

  // The same search in the income statement.
  const CommandResult income =
      runReport({"income", "--match", "RENT", "--format", "csv", folder.base()});
  EXPECT_EQ(income.status, 0);
  EXPECT_EQ(income.err, unreadable);
  EXPECT_EQ(income.out,
            "number,name,TOTAL\r\n"
            "40,SALES,50.00\r\n"
            "52,RENT,600.00\r\n"
            ",TOTAL REVENUES,50.00\r\n"
            ",TOTAL EXPENSES,600.00\r\n"
            ",NET INCOME,-550.00\r\n");
}

}  // namespace
}  // namespace brambledge::testing
