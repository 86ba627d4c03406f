#include "reports/account_totals.h"

#include "services/numbers.h"

namespace brambledge {

namespace {

// Adds transaction `index`'s amount, by the text-to-number rule (a text that
// does not begin with a number adds 0), to the debit total of its debit
// account and the credit total of its credit account. A side whose account
// number has no index is left out; the other side is still counted.
void addToTotals(AccountTotals& totals, const Books& books, std::size_t index) {
  const JournalTransaction& transaction = books.journal[index];
  const std::optional<int> creditIndex = accountIndex(transaction.creditAccount);
  const std::optional<int> debitIndex = accountIndex(transaction.debitAccount);
  const double amount = amountOf(books, index);
  if (creditIndex) {
    double& total = totals.creditTotal[*creditIndex];
    total = holdToRange(total + amount);
  }
  if (debitIndex) {
    double& total = totals.debitTotal[*debitIndex];
    total = holdToRange(total + amount);
  }
}

}  // namespace

AccountTotals computeAccountTotals(const Books& books) {
  AccountTotals totals;
  for (std::size_t index = 0; index < books.journal.size(); ++index) {
    addToTotals(totals, books, index);
  }
  return totals;
}

double settleBalance(AccountTotals& totals, int index, CallSite where) {
  double& balance = totals.balance[index];
  balance = holdToRange(totals.debitTotal[index] - totals.creditTotal[index], where);
  return balance;
}

}  // namespace brambledge
