#include "journal/transaction_lines.h"

#include "services/numbers.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_records.h"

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
  const JournalWorkingValues& working = ledger.working;
  storeJournalRecord(ledger.files, ledger.journal,
                     {ledger.currentDate, working.descriptionText, working.amountText,
                      working.debitAccountText, working.creditAccountText});
}

}  // namespace brambledge
