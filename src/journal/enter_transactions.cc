// Journal entry: the last transaction, then date, description, amount and the
// two account numbers, checked for length only, a confirmation with the
// accounts' names, and on "Y" the company record and the new journal record.
#include <string>
#include <string_view>
#include <utility>

#include "journal/journal.h"
#include "journal/transaction_lines.h"
#include "services/numbers.h"
#include "services/output_lines.h"
#include "shell/account_table.h"
#include "shell/books.h"
#include "shell/history_entry.h"
#include "shell/ledger_records.h"

namespace brambledge {

namespace {

constexpr std::string_view kExit = "E";
constexpr std::string_view kWrongAccountMessage = "WRONG ACCOUNT NUMBER.  TRY AGAIN";
constexpr std::string_view kJournalFullMessage =
    "THE JOURNAL IS FULL.  CLOSE THE YEAR WITH BRAMBLEDGE-CLOSE";
constexpr std::size_t kConfirmationRuleLength = 57;

void showLastTransaction(Ledger& ledger, float lastNumber) {
  Console& console = ledger.console;
  const RecordFiles& files = ledger.files;
  console.clearScreen();
  console.beginStatement(Channel::kScreen);
  console.printText("LAST TRANSACTION NUMBER WAS NUMBER      ", ItemSeparator::kAdjacent);
  console.printNumber(lastNumber, Precision::kSingle, ItemSeparator::kLineEnd);
  showItems(console, {"TRANSACTION              ", files.fieldValue(ledger.journal.description)});
  showItems(console, {"AMOUNT                   ", files.fieldValue(ledger.journal.amount)});
  showItems(console, {"ACCOUNT DEBITED          ", files.fieldValue(ledger.journal.debitAccount)});
  showItems(console, {"ACCOUNT CREDITED         ", files.fieldValue(ledger.journal.creditAccount)});
}

// The date prompt. An empty answer keeps the working date; a date that is
// too long is refused but stays the working date. False for "E".
bool askTransactionDate(Ledger& ledger) {
  Console& console = ledger.console;
  for (;;) {
    std::string answer = console.askText("ENTER TRANSACTION DATE (EXIT=E)      ", false);
    if (answer == kExit) return false;
    if (!answer.empty()) ledger.currentDate = std::move(answer);
    if (ledger.currentDate.size() <= kDateField.width) return true;
    showLine(console, Channel::kScreen, "LENGTH OF DATE TOO LONG.  TRY AGAIN");
  }
}

std::string askAmount(Console& console) {
  for (;;) {
    std::string amount = askFitting(console, "ENTER AMOUNT                     ",
                                    kAmountField.width, "TOO MUCH MONEY.  TRY AGAIN");
    if (!amountBeyondRange(amount)) return amount;
    showLine(console, Channel::kScreen, kAmountTooLargeMessage);
  }
}

// "ACCOUNT DEBITED    " and the number, then the name from the next print
// zone, which is column 29 for any number of up to two characters.
void showAccountWithName(Console& console, std::string_view label, std::string_view number,
                         std::string_view name) {
  console.beginStatement(Channel::kScreen);
  console.printText(label, ItemSeparator::kAdjacent);
  console.printText(number, ItemSeparator::kNextZone);
  console.printText(name, ItemSeparator::kLineEnd);
}

// The confirmation below the prompts; true for "Y".
bool confirmTransaction(Ledger& ledger) {
  Console& console = ledger.console;
  const JournalWorkingValues& working = ledger.working;
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, std::string(kConfirmationRuleLength, '-'));
  showLine(console, Channel::kScreen, " ");
  showItems(console, {"DATE               ", ledger.currentDate});
  showItems(console, {"TRANSACTION        ", working.descriptionText});
  findDebitCreditAccounts(ledger);
  showItems(console, {"AMOUNT             ", working.amountText});
  showAccountWithName(console, "ACCOUNT DEBITED    ", working.debitAccountText,
                      working.debitAccountName);
  showAccountWithName(console, "ACCOUNT CREDITED   ", working.creditAccountText,
                      working.creditAccountName);
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, "IS ALL OF THE ABOVE CORRECT (Y OR N)?");
  return console.askText("", true) == "Y";
}

// Stores the transaction as number lastNumber + 1, in one save: the company
// record with the new number first, then the journal record.
void saveTransaction(Ledger& ledger, float& lastNumber) {
  Console& console = ledger.console;
  RecordFiles& files = ledger.files;
  const float nextNumber = roundToSingle(static_cast<double>(lastNumber) + 1);
  storeTransaction(ledger);
  lastNumber = nextNumber;
  storeLastTransaction(files, ledger.company, lastNumber);
  LedgerSave save(files, ledger.history);
  save.add(kCompanyFile, 1, kTransactionCountOperation);
  save.add(kJournalFile, roundToInteger(lastNumber), kJournalEntryOperation);
  save.commit();
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, " ");
}

}  // namespace

CycleStep enterTransactions(Ledger& ledger) {
  Console& console = ledger.console;
  RecordFiles& files = ledger.files;
  JournalWorkingValues& working = ledger.working;

  files.readRecord(kCompanyFile, 1);
  // The journal's own count, whatever the company record says: a save cut
  // short between its two writes leaves that behind or ahead, and the next
  // save writes it right. A new ledger has no last transaction: the buffer
  // keeps its zero bytes.
  float lastNumber = static_cast<float>(transactionCount(files));
  if (lastNumber >= 1) files.readRecord(kJournalFile, roundToInteger(lastNumber));
  showLastTransaction(ledger, lastNumber);

  for (;;) {
    // The company record holds no number past 999: said before anything is typed.
    if (lastNumber >= kMaxLastTransaction) {
      showLine(console, Channel::kScreen, kJournalFullMessage);
      files.closeAll();
      return CycleStep::kOpenLedger;
    }
    if (!askTransactionDate(ledger)) {
      console.clearScreen();
      files.closeAll();
      return CycleStep::kOpenLedger;
    }
    working.descriptionText =
        askFitting(console, "ENTER TRANSACTION (E = EXIT )    ", kDescriptionField.width,
                   "LENGTH OF TRANSACTION TOO LONG. TRY AGAIN");
    if (working.descriptionText == kExit) {
      // The screen stays: the menu follows below it.
      files.closeAll();
      return CycleStep::kOpenLedger;
    }
    working.amountText = askAmount(console);
    working.debitAccountText = askFitting(console, "ENTER ACCOUNT DEBITED            ",
                                          kDebitAccountField.width, kWrongAccountMessage);
    working.creditAccountText = askFitting(console, "ACCOUNT CREDITED                 ",
                                           kCreditAccountField.width, kWrongAccountMessage);
    if (confirmTransaction(ledger)) saveTransaction(ledger, lastNumber);
  }
}

}  // namespace brambledge
