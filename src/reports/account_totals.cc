#include "reports/account_totals.h"

#include "services/numbers.h"

namespace brambledge {

namespace {

// Adds one transaction's amount text, by the text-to-number rule (a text that
// does not begin with a number adds 0), to the debit total of its debit
// account and the credit total of its credit account. A side whose account
// number has no index is left out; the other side is still counted.
void addToTotals(AccountTotals& totals, std::string_view amountText,
                 std::string_view debitAccountText, std::string_view creditAccountText) {
  const std::optional<int> creditIndex = accountIndex(creditAccountText);
  const std::optional<int> debitIndex = accountIndex(debitAccountText);
  const double amount = textToNumber(amountText);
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
  for (const JournalTransaction& transaction : books.journal) {
    addToTotals(totals, transaction.amount, transaction.debitAccount, transaction.creditAccount);
  }
  return totals;
}

double settleBalance(AccountTotals& totals, int index, CallSite where) {
  double& balance = totals.balance[index];
  balance = holdToRange(totals.debitTotal[index] - totals.creditTotal[index], where);
  return balance;
}

}  // namespace brambledge
