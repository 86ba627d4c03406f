#include "journal/transaction_lines.h"

#include "services/numbers.h"
#include "shell/ledger_layout.h"

namespace brambledge {

void showItems(Console& console, std::initializer_list<std::string_view> items) {
  console.beginStatement(Channel::kScreen);
  std::size_t left = items.size();
  for (std::string_view item : items) {
    console.printText(item, --left == 0 ? ItemSeparator::kLineEnd : ItemSeparator::kAdjacent);
  }
}

bool amountBeyondRange(std::string_view amountText) {
  // Correction stores its amount cut at the field width, so the stored part
  // is what the listings will read.
  return scanNumber(amountText.substr(0, kAmountField.width)).overflow;
}

bool accountNumberBeyondRange(std::string_view accountText) {
  return scanNumber(accountText).overflow;
}

void storeTransaction(Ledger& ledger) {
  RecordFiles& files = ledger.files;
  const JournalWorkingValues& working = ledger.working;
  files.storeLeft(ledger.journal.date, ledger.currentDate);
  files.storeLeft(ledger.journal.description, working.descriptionText);
  files.storeLeft(ledger.journal.amount, working.amountText);
  files.storeLeft(ledger.journal.debitAccount, working.debitAccountText);
  files.storeLeft(ledger.journal.creditAccount, working.creditAccountText);
}

}  // namespace brambledge
