#include "shell/account_table.h"

#include "services/numbers.h"

namespace brambledge {

void loadAccountTable(AccountTable& table, const Books& books) {
  for (std::size_t place = 1; place <= books.chart.size(); ++place) {
    table.accountNames[place] = books.chart[place - 1].accountName;
    table.accountNumbers[place] = books.chart[place - 1].accountNumber;
  }
}

void findDebitCreditAccounts(Ledger& ledger) {
  AccountTable& table = ledger.accountTable;
  JournalWorkingValues& working = ledger.working;
  const double debitValue = textToNumber(working.debitAccountText);
  const double creditValue = textToNumber(working.creditAccountText);
  bool debitFound = false;
  bool creditFound = false;
  for (int place = 1; place <= kMaxAccounts; ++place) {
    const double value = textToNumber(table.accountNumbers[place]);
    if (value == debitValue) {
      table.debitSequence = place;
      debitFound = true;
    }
    if (value == creditValue) {
      table.creditSequence = place;
      creditFound = true;
    }
  }
  // A side that matches no account shows no name rather than the name of
  // whatever account an earlier lookup found.
  working.debitAccountName = debitFound ? table.accountNames[table.debitSequence] : "";
  working.creditAccountName = creditFound ? table.accountNames[table.creditSequence] : "";
}

void findAccountSequence(Ledger& ledger) {
  AccountTable& table = ledger.accountTable;
  const double value = textToNumber(ledger.files.fieldValue(ledger.account.accountNumber));
  for (int place = 1; place <= kMaxAccounts; ++place) {
    if (textToNumber(table.accountNumbers[place]) == value) {
      table.creditSequence = place;
      return;
    }
  }
}

}  // namespace brambledge
