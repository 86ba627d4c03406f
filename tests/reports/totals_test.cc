#include <gtest/gtest.h>

#include "reports/account_totals.h"

namespace brambledge {
namespace {

TEST(Totals, EachSideToItsAccountAndClearedFromIndexZero) {
  AccountTotals totals;
  addToTotals(totals, "125.50    ", "10", "20");
  addToTotals(totals, "-20", "20", "20");  // both sides on one account
  addToTotals(totals, "TEN", "10", "20");  // not a number: adds 0
  addToTotals(totals, "7", "-5", "10");    // the -5 side has no place
  EXPECT_EQ(totals.debitTotal[10], 125.5);
  EXPECT_EQ(totals.creditTotal[10], 7);
  EXPECT_EQ(totals.debitTotal[20], -20);
  EXPECT_EQ(totals.creditTotal[20], 105.5);

  totals.balance[0] = 3;
  totals.debitTotal[0] = 1;
  clearTotals(totals);
  EXPECT_EQ(totals.debitTotal[0], 0);
  EXPECT_EQ(totals.creditTotal[20], 0);
  EXPECT_EQ(totals.balance[0], 3);
}

}  // namespace
}  // namespace brambledge
