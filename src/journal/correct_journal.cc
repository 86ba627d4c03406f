// Journal correction: a transaction asked for by number is shown as stored
// with its accounts' names, each field may be kept ("*") or replaced, and
// the confirmed record is rewritten in place under the same number.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "journal/journal.h"
#include "journal/transaction_lines.h"
#include "services/output_lines.h"
#include "shell/account_table.h"
#include "shell/books.h"
#include "shell/history_entry.h"
#include "shell/record_number.h"

namespace brambledge {

namespace {

constexpr std::string_view kKeep = "*";
constexpr std::string_view kHeading = "PRESENTLY THIS TRANSACTION IS ENTERED AS";
constexpr std::string_view kNoSuchTransactionMessage = "NO SUCH TRANSACTION.  TRY AGAIN";
constexpr std::string_view kNoTransactionsMessage = "THERE ARE NO TRANSACTIONS TO CORRECT";
// Its first 80 characters fill a screen line; the answer is typed after
// "FOR NO CHANGE TYPE * " on the next.
constexpr std::string_view kChangePrompt =
    "IF ONE OR MORE OF THESE VALUES IS TO BE CHANGED ENTER Y (EXIT = E),             "
    "   FOR NO CHANGE TYPE * ";

// Asks until the number names a stored transaction: from 1 to the journal's
// count, whatever the company record says, so that no record past the
// journal's end is made up. 0, negative numbers and numbers past 32767 name
// no record at all.
int askTransactionNumber(Ledger& ledger) {
  Console& console = ledger.console;
  const int lastNumber = transactionCount(ledger.files);
  for (;;) {
    const float answer = console.askSingle("TRANSACTION NUMBER TO CORRECT ", false);
    if (const std::optional<int> number = recordNumberOf(answer, lastNumber)) return *number;
    showLine(console, Channel::kScreen, kNoSuchTransactionMessage);
  }
}

void copyRecordToWorkingValues(Ledger& ledger) {
  const RecordFiles& files = ledger.files;
  JournalWorkingValues& working = ledger.working;
  ledger.currentDate = files.fieldValue(ledger.journal.date);
  working.descriptionText = files.fieldValue(ledger.journal.description);
  working.amountText = files.fieldValue(ledger.journal.amount);
  working.debitAccountText = files.fieldValue(ledger.journal.debitAccount);
  working.creditAccountText = files.fieldValue(ledger.journal.creditAccount);
}

// The record as read, each account number run together with its name.
void showStoredTransaction(Ledger& ledger) {
  Console& console = ledger.console;
  const RecordFiles& files = ledger.files;
  const JournalWorkingValues& working = ledger.working;
  showLine(console, Channel::kScreen, kHeading);
  showItems(console, {"DATE                 ", files.fieldValue(ledger.journal.date)});
  showItems(console, {"TRANSACTION          ", files.fieldValue(ledger.journal.description)});
  showItems(console, {"AMOUNT               ", files.fieldValue(ledger.journal.amount)});
  showItems(console, {"ACCOUNT DEBITED      ", files.fieldValue(ledger.journal.debitAccount),
                      working.debitAccountName});
  showItems(console, {"ACCOUNT CREDITED     ", files.fieldValue(ledger.journal.creditAccount),
                      working.creditAccountName});
}

// "*" keeps the working value; any other answer, the empty one included,
// replaces it.
void askReplacement(Console& console, std::string_view prompt, std::string& value) {
  std::string answer = console.askText(prompt, false);
  if (answer != kKeep) value = std::move(answer);
}

// As askReplacement, but a text that `beyondRange` refuses brings the
// message and the same prompt again.
void askCheckedReplacement(Console& console, std::string_view prompt, std::string& value,
                           bool (*beyondRange)(std::string_view), std::string_view message) {
  for (;;) {
    std::string answer = console.askText(prompt, false);
    if (answer == kKeep) return;
    if (!beyondRange(answer)) {
      value = std::move(answer);
      return;
    }
    showLine(console, Channel::kScreen, message);
  }
}

void askReplacements(Ledger& ledger) {
  Console& console = ledger.console;
  JournalWorkingValues& working = ledger.working;
  askReplacement(console, "ENTER NEW DATE                    ", ledger.currentDate);
  askReplacement(console, "ENTER NEW TRANSACTION             ", working.descriptionText);
  askCheckedReplacement(console, "ENTER NEW AMOUNT                  ", working.amountText,
                        amountBeyondRange, kAmountTooLargeMessage);
  askCheckedReplacement(console, "ENTER NEW ACCOUNT TO BE DEBITED   ", working.debitAccountText,
                        accountNumberBeyondRange, kAccountNumberTooLargeMessage);
  askCheckedReplacement(console, "ENTER NEW ACCOUNT TO BE CREDITED  ", working.creditAccountText,
                        accountNumberBeyondRange, kAccountNumberTooLargeMessage);
}

// The working values after the replacements, with the names of the new
// accounts, each a blank after its number.
void showRevisedTransaction(Ledger& ledger) {
  Console& console = ledger.console;
  const JournalWorkingValues& working = ledger.working;
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, kHeading);
  showItems(console, {"DATE                 ", ledger.currentDate});
  showItems(console, {"TRANSACTION          ", working.descriptionText});
  showItems(console, {"AMOUNT               ", working.amountText});
  findDebitCreditAccounts(ledger);
  showItems(console,
            {"ACCOUNT DEBITED      ", working.debitAccountText, " ", working.debitAccountName});
  showItems(console,
            {"ACCOUNT CREDITED     ", working.creditAccountText, " ", working.creditAccountName});
}

// Back to the stored accounts and their names after a change that was not
// confirmed; the other working values keep the replaced texts.
void restoreStoredAccounts(Ledger& ledger) {
  const RecordFiles& files = ledger.files;
  JournalWorkingValues& working = ledger.working;
  working.debitAccountText = files.fieldValue(ledger.journal.debitAccount);
  working.creditAccountText = files.fieldValue(ledger.journal.creditAccount);
  findDebitCreditAccounts(ledger);
}

CycleStep leaveCorrection(Ledger& ledger) {
  ledger.files.closeAll();
  ledger.console.clearScreen();
  return CycleStep::kOpenLedger;
}

}  // namespace

CycleStep correctGeneralJournal(Ledger& ledger) {
  Console& console = ledger.console;
  RecordFiles& files = ledger.files;

  console.clearScreen();
  // With no transaction every number would be refused, and the number
  // prompt has no exit: say so and leave, the menu following below.
  if (transactionCount(files) < 1) {
    showLine(console, Channel::kScreen, kNoTransactionsMessage);
    files.closeAll();
    return CycleStep::kOpenLedger;
  }
  for (;;) {
    const int number = askTransactionNumber(ledger);
    files.readRecord(kJournalFile, number);
    copyRecordToWorkingValues(ledger);
    findDebitCreditAccounts(ledger);
    for (;;) {
      showStoredTransaction(ledger);
      if (console.askText(kChangePrompt, false) != "Y") return leaveCorrection(ledger);
      // Every pass of changes starts from the stored values.
      copyRecordToWorkingValues(ledger);
      askReplacements(ledger);
      showRevisedTransaction(ledger);
      if (console.askText("IS ALL OF THE ABOVE CORRECT (Y OR N) ", true) == "Y") break;
      restoreStoredAccounts(ledger);
    }
    storeTransaction(ledger);
    writeLedgerRecord(files, ledger.history, kJournalFile, number, kJournalCorrectionOperation);
    const std::string more =
        console.askText("ARE THERE MORE TRANSACTIONS TO CORRECT (Y OR N)", true);
    console.clearScreen();
    if (more != "Y") return leaveCorrection(ledger);
  }
}

}  // namespace brambledge
