#include <gtest/gtest.h>

#include "reports/account_totals.h"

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

}  // namespace
}  // namespace brambledge
