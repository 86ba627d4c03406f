// The per-account debit and credit totals on which the accounts summary,
// the income statement and the balance sheet rest, indexed by account
// number 0 to 110.
#pragma once

#include <array>

namespace brambledge {

inline constexpr int kMaxAccountIndex = 110;

struct AccountTotals {
  std::array<double, kMaxAccountIndex + 1> debitTotal{};
  std::array<double, kMaxAccountIndex + 1> creditTotal{};
  std::array<double, kMaxAccountIndex + 1> balance{};
};

// What the income statement leaves for the balance sheet after it.
struct IncomeStatementTotals {
  double totalRevenues = 0;
  double totalExpenses = 0;
};

}  // namespace brambledge
