// The text form, laid out like the program's statements: their headings,
// the program's number form, and a column that widens for a figure that
// needs it.
#include <gtest/gtest.h>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

// A shop's first five months, one sale of nearly a hundred million.
void writeSmallShop(const LedgerFolder& folder) {
  folder.write("L", journalRecord("01/05/84", "CAPITAL IN", "5000", "1", "30") +
                        journalRecord("01/09/84", "SALES", "1200.50", "1", "40") +
                        journalRecord("02/05/84", "RENT", "300", "52", "1") +
                        journalRecord("05/07/84", "SALES", "99999999", "1", "40") +
                        journalRecord("05/08/84", "LOAN", "2500", "1", "20"));
  folder.write("LA", accountRecord("1", "CASH", "A") + accountRecord("20", "LOAN", "L") +
                         accountRecord("30", "CAPITAL", "C") + accountRecord("40", "SALES", "R") +
                         accountRecord("52", "RENT", "E"));
  folder.write("LN", companyRecord("SMALL SHOP", " 5"));
}

TEST(ReportText, TheStatementsByQuarter) {
  LedgerFolder folder;
  writeSmallShop(folder);
  const CommandResult income = runReport({"income", "--quarterly", folder.base()});
  EXPECT_EQ(income.status, 0) << income.err;
  EXPECT_EQ(income.out,
            "                   SMALL SHOP\n"
            "                   INCOME STATEMENT\n"
            "FROM 1984-01-05 TO 1984-05-08\n"
            "--------------------------------------------------------------------------------\n"
            "                                     1984-Q1     1984-Q2        TOTAL\n"
            "SALES                                1200.50 99999999.00 100001199.50\n"
            "                                 ----------- ----------- ------------\n"
            "        TOTAL REVENUES               1200.50 99999999.00 100001199.50\n"
            "\n"
            "EXPENSES\n"
            "RENT                                  300.00        0.00       300.00\n"
            "                                 ----------- ----------- ------------\n"
            "        TOTAL EXPENSES                300.00        0.00       300.00\n"
            "\n"
            "       NET INCOME                     900.50 99999999.00 100000899.50\n");

  const CommandResult balance = runReport({"balance", "--quarterly", folder.base()});
  EXPECT_EQ(balance.status, 0) << balance.err;
  EXPECT_EQ(balance.out,
            "                   SMALL SHOP\n"
            "                   BALANCE SHEET\n"
            "FROM 1984-01-05 TO 1984-05-08\n"
            "--------------------------------------------------------------------------------\n"
            "                                     1984-Q1      1984-Q2\n"
            "       ASSETS\n"
            "CASH                                 5900.50 100008399.50\n"
            "                                 ----------- ------------\n"
            "           TOTAL ASSETS              5900.50 100008399.50\n"
            "\n"
            "       LIABILITIES\n"
            "LOAN                                    0.00      2500.00\n"
            "                                 ----------- ------------\n"
            "           TOTAL LIABILITIES            0.00      2500.00\n"
            "\n"
            "       CAPITAL\n"
            "CAPITAL                              5000.00      5000.00\n"
            "NET INCOME TO RETAINED EARNINGS       900.50 100000899.50\n"
            "                                 ----------- ------------\n"
            "           TOTAL CAPITAL             5900.50 100005899.50\n"
            "\n"
            "LIABILITIES PLUS CAPITAL             5900.50 100008399.50\n");
}

// Two columns of quarters and a total fit in 80; five months and a total
// take 107: the label's 32, four months of 12, and May's and the total's
// columns widened for -99999999.00 and -100001199.50.
TEST(ReportText, WiderOnlyWhenTheColumnsNeedIt) {
  LedgerFolder folder;
  writeSmallShop(folder);
  for (const auto& [period, width] :
       {std::pair{"--yearly", 80u}, std::pair{"--quarterly", 80u}, std::pair{"--monthly", 107u}}) {
    const CommandResult run = runReport({"summary", period, folder.base()});
    std::size_t longest = 0, start = 0;
    for (std::size_t end = run.out.find('\n'); end != std::string::npos;
         start = end + 1, end = run.out.find('\n', start)) {
      longest = std::max(longest, end - start);
    }
    EXPECT_EQ(longest, width) << period;
  }
}

}  // namespace
}  // namespace brambledge::testing
