#include "reports/account_totals.h"

#include "reports/report_steps.h"
#include "services/numbers.h"

namespace brambledge {

void clearTotals(AccountTotals& totals) {
  totals.debitTotal.fill(0);
  totals.creditTotal.fill(0);
}

void addToTotals(AccountTotals& totals, std::string_view amountText,
                 std::string_view debitAccountText, std::string_view creditAccountText,
                 CallSite where) {
  const std::optional<int> creditIndex = accountIndex(creditAccountText, where);
  const std::optional<int> debitIndex = accountIndex(debitAccountText, where);
  const double amount = textToNumber(amountText, where);
  if (creditIndex) {
    double& total = totals.creditTotal[*creditIndex];
    total = checkRange(total + amount, where);
  }
  if (debitIndex) {
    double& total = totals.debitTotal[*debitIndex];
    total = checkRange(total + amount, where);
  }
}

AccountTotals computeAccountTotals(const Books& books) {
  AccountTotals totals;
  for (const JournalTransaction& transaction : books.journal) {
    addToTotals(totals, transaction.amount, transaction.debitAccount, transaction.creditAccount);
  }
  return totals;
}

double settleBalance(AccountTotals& totals, int index, CallSite where) {
  double& balance = totals.balance[index];
  balance = checkRange(totals.debitTotal[index] - totals.creditTotal[index], where);
  return balance;
}

CycleStep accumulateTotals(Ledger& ledger) {
  ledger.totals = computeAccountTotals(ledger.books);
  return listAccountsSummary(ledger);
}

}  // namespace brambledge
