// The per-account debit and credit totals on which the accounts summary,
// the income statement and the balance sheet rest, indexed by account
// number 0 to 110, and the plain steps that fill and read them.
#pragma once

#include <array>
#include <cstddef>
#include <span>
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

// The journal transactions a report counts: the whole journal, or a set of
// them by index from 0 (a period's, a search's), in the order given.
class JournalSelection {
 public:
  JournalSelection() = default;  // the whole journal
  explicit JournalSelection(std::span<const std::size_t> indexes)
      : indexes_(indexes), whole_(false) {}

  template <typename Visit>
  void forEach(const Books& books, Visit visit) const {
    if (!whole_) {
      for (const std::size_t index : indexes_) visit(index);
      return;
    }
    for (std::size_t index = 0; index < books.journal.size(); ++index) visit(index);
  }

 private:
  std::span<const std::size_t> indexes_;
  bool whole_ = true;
};

// The totals pass: every selected journal transaction of the books added to
// its accounts; the balances are all zero. Fatal: an amount or a total beyond
// the number range "Overflow".
AccountTotals computeAccountTotals(const Books& books, const JournalSelection& selection = {});

// One step of the totals pass: transaction `index`'s amount, by the
// text-to-number rule (a text that does not begin with a number adds 0),
// added to the debit total of its debit account and the credit total of its
// credit account. A side whose account number has no index is left out; the
// other side is still counted. Fatal as computeAccountTotals.
void countTransaction(AccountTotals& totals, const Books& books, std::size_t index);

// Sets the balance at an index to its debit total minus its credit total and
// returns it. Fatal: a difference beyond the number range "Overflow".
double settleBalance(AccountTotals& totals, int index, CallSite where = {});

}  // namespace brambledge
