#include "shell/account_table.h"

#include "shell/account_numbers.h"

namespace brambledge {

namespace {

// The name at the last place whose number has the value of the text; the
// empty name when none has.
std::string lastAccountName(const AccountTable& table, std::string_view accountNumberText) {
  const double value = accountNumberValue(accountNumberText);
  for (int place = kMaxAccounts; place >= 1; --place) {
    if (accountNumberValue(table.accountNumbers[place]) == value) return table.accountNames[place];
  }
  return "";
}

}  // namespace

void loadAccountTable(AccountTable& table, const Books& books) {
  for (std::size_t place = 1; place <= books.chart.size(); ++place) {
    table.accountNames[place] = books.chart[place - 1].accountName;
    table.accountNumbers[place] = books.chart[place - 1].accountNumber;
  }
}

void findDebitCreditAccounts(Ledger& ledger) {
  JournalWorkingValues& working = ledger.working;
  working.debitAccountName = lastAccountName(ledger.accountTable, working.debitAccountText);
  working.creditAccountName = lastAccountName(ledger.accountTable, working.creditAccountText);
}

}  // namespace brambledge
