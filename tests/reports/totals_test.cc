#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reports/account_totals.h"

namespace brambledge {
namespace {

TEST(AccountIndex, TheStoredTextByItsValueRounded) {
  const struct {
    const char* label;
    std::string text;
    std::optional<int> index;
  } cases[] = {
      {"one digit and a blank", "5 ", 5},
      {"leading zero", "05", 5},
      {"leading blank", " 5", 5},
      {"two digits", "99", 99},
      {"blanks", "  ", 0},
      {"zero bytes never stored", std::string(2, '\0'), 0},
      {"not a number", "AB", 0},
      {"a half rounds away from zero", ".5", 1},
      {"negative", "-5", std::nullopt},
      {"below a half", ".4", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(accountIndex(c.text), c.index) << c.label;
}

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
