// The one rule for a type field: the five letters exactly, nothing else,
// as establishing an account, the reports and the companion commands take it.
#include "shell/account_type.h"

#include <gtest/gtest.h>

#include <string_view>

namespace brambledge {
namespace {

TEST(AccountTypeOf, TakesTheFiveLettersExactlyAndNothingElse) {
  EXPECT_EQ(accountTypeOf("A"), AccountType::kAsset);
  EXPECT_EQ(accountTypeOf("L"), AccountType::kLiability);
  EXPECT_EQ(accountTypeOf("C"), AccountType::kCapital);
  EXPECT_EQ(accountTypeOf("R"), AccountType::kRevenue);
  EXPECT_EQ(accountTypeOf("E"), AccountType::kExpense);
  // Lower case, blanks, a zero byte of a never-written record, two letters.
  const std::string_view refused[] = {"a", "r", " ", "", "A ", " C", {"\0", 1}, "AL", "X"};
  for (const std::string_view field : refused) {
    EXPECT_EQ(accountTypeOf(field), std::nullopt) << '"' << field << '"';
  }
}

}  // namespace
}  // namespace brambledge
