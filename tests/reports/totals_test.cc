#include <gtest/gtest.h>

#include <vector>

#include "reports/account_totals.h"
#include "reports/accounts_summary.h"
#include "reports/income_statement.h"

namespace brambledge {
namespace {

TEST(Totals, EachSideToItsAccount) {
  Books books;
  books.journal = {
      {"", "", "125.50    ", "10", "20"},
      {"", "", "-20", "20", "20"},  // both sides on one account
      {"", "", "TEN", "10", "20"},  // not a number: adds 0
      {"", "", "7", "-5", "10"},    // the -5 side has no place
      {"", "", "3", "", "AB"},      // no number: index 0
  };
  const AccountTotals totals = computeAccountTotals(books);
  EXPECT_EQ(totals.debitTotal[10], 125.5);
  EXPECT_EQ(totals.creditTotal[10], 7);
  EXPECT_EQ(totals.debitTotal[20], -20);
  EXPECT_EQ(totals.creditTotal[20], 105.5);
  EXPECT_EQ(totals.debitTotal[0], 3);
  EXPECT_EQ(totals.creditTotal[0], 3);
}

// A period's or a search's figures: only the transactions selected count,
// and the statements built on the totals see no other.
TEST(Totals, OnlyTheSelectedTransactions) {
  Books books;
  books.chart = {{"10", "CASH", "A"}, {"40", "SALES", "R"}, {"50", "RENT", "E"}};
  books.journal = {
      {"", "", "100", "10", "40"},
      {"", "", "30", "50", "10"},
      {"", "", "7", "10", "40"},
  };
  const std::vector<std::size_t> firstAndLast = {0, 2};
  const JournalSelection selection(firstAndLast);
  const AccountTotals totals = computeAccountTotals(books, selection);
  EXPECT_EQ(totals.debitTotal[10], 107);
  EXPECT_EQ(totals.creditTotal[10], 0);
  EXPECT_EQ(totals.debitTotal[50], 0);

  const IncomeStatement income = computeIncomeStatement(books, selection);
  EXPECT_EQ(*income.totalRevenues, 107);
  EXPECT_EQ(*income.totalExpenses, 0);
  ASSERT_EQ(income.revenues.size(), 1u);
  EXPECT_EQ(income.revenues[0].index, 40);

  const AccountsSummary summary =
      computeSummary(books, JournalSelection(std::span<const std::size_t>()));
  ASSERT_EQ(summary.lines.size(), 3u);
  for (const SummaryLine& line : summary.lines) EXPECT_EQ(*line.difference, 0);
}

}  // namespace
}  // namespace brambledge
