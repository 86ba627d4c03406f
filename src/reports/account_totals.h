// The per-account debit and credit totals on which the accounts summary,
// the income statement and the balance sheet rest, indexed by account
// number 0 to 110, and the plain steps that fill and read them.
#pragma once

#include <array>
#include <string_view>

#include "services/call_site.h"
#include "shell/account_numbers.h"
#include "shell/books.h"

namespace brambledge {

struct AccountTotals {
  std::array<double, kMaxAccountIndex + 1> debitTotal{};
  std::array<double, kMaxAccountIndex + 1> creditTotal{};
  std::array<double, kMaxAccountIndex + 1> balance{};
};

// The totals pass: every journal transaction of the books added to its
// accounts; the balances are all zero. Fatal: an amount or a total beyond the
// number range "Overflow".
AccountTotals computeAccountTotals(const Books& books);

// Sets the balance at an index to its debit total minus its credit total and
// returns it. Fatal: a difference beyond the number range "Overflow".
double settleBalance(AccountTotals& totals, int index, CallSite where = {});

}  // namespace brambledge
