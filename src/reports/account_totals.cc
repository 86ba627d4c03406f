/*
 * Adds journal amounts into debit and credit totals by account, then derives balances from them
 * one index at a time. The totals pass leaves balances at zero, so settleBalance has to run before
 * a balance is read.
 */
#include "reports/account_totals.h"

#include "services/numbers.h"

namespace brambledge {

void countTransaction(AccountTotals& totals, const Books& books, std::size_t index) {
  const JournalTransaction& transaction = books.journal[index];
  const std::optional<int> creditIndex = accountIndex(transaction.creditAccount);
  const std::optional<int> debitIndex = accountIndex(transaction.debitAccount);
  // Read before either total changes, and even when neither account has an index, so an
  // overflowing amount still stops the pass.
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

AccountTotals computeAccountTotals(const Books& books, const JournalSelection& selection) {
  AccountTotals totals;
  selection.forEach(books, [&](std::size_t index) { countTransaction(totals, books, index); });
  return totals;
}

double settleBalance(AccountTotals& totals, int index, CallSite where) {
  double& balance = totals.balance[index];
  // Debits of 120 against credits of 200 give -80.
  balance = holdToRange(totals.debitTotal[index] - totals.creditTotal[index], where);
  return balance;
}

}  // namespace brambledge
