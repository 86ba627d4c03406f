#include <optional>
#include <string>
#include <string_view>

#include "accounts/accounts.h"
#include "services/numbers.h"
#include "services/output_lines.h"
#include "shell/history_entry.h"
#include "shell/ledger_records.h"
#include "shell/record_number.h"

namespace brambledge {

namespace {

constexpr std::string_view kSequencePrompt =
    "SEQUENCE NUMBER OF ACCOUNT TO CHANGE OR NEXT SEQUENCE NUMBER TO ADD AN ACCOUNT (EXIT = E)";
constexpr std::string_view kBadSequence = "SEQUENCE NUMBER MUST BE FROM 1 TO 100.  TRY AGAIN";

// The chart record a sequence answer selects: its value by the text-to-number
// rule, held in single precision and rounded to the nearest whole number,
// halves away from zero (2.5 selects 3). Only the chart's records 1 to 100
// are taken, since no other function reads beyond them; anything else is
// nullopt, a value too large for the number range included.
std::optional<int> chartSequence(std::string_view answer) {
  const NumberScan scan = scanNumber(answer);
  // A value this far out cannot round into the chart; ruling it out before
  // rounding keeps it from the roundings' overflow stop.
  if (scan.overflow || scan.value <= -1 || scan.value >= kMaxAccounts + 1) return std::nullopt;
  return recordNumberOf(roundToSingle(scan.value), kMaxAccounts);
}

// Asks until the answer is "E" (nullopt: leave) or selects a chart record.
std::optional<int> askSequence(Console& console) {
  for (;;) {
    const std::string answer = console.askText(kSequencePrompt, false);
    if (answer == "E") return std::nullopt;
    if (const std::optional<int> sequence = chartSequence(answer)) return sequence;
    showLine(console, Channel::kScreen, kBadSequence);
  }
}

void showAccountAsRead(Ledger& ledger) {
  Console& console = ledger.console;
  const AccountRecord& account = ledger.account;
  showLine(console, Channel::kScreen, "PRESENTLY THIS ACCOUNT IS LISTED AS");
  showLine(console, Channel::kScreen, " ");
  console.beginStatement(Channel::kScreen);
  console.printText("ACCOUNT NUMBER ", ItemSeparator::kAdjacent);
  console.printText(ledger.files.fieldValue(account.accountNumber), ItemSeparator::kNextZone);
  console.printText(ledger.files.fieldValue(account.accountName), ItemSeparator::kLineEnd);
  showLine(console, Channel::kScreen,
           "TYPE =         " + ledger.files.fieldValue(account.accountType));
  showLine(console, Channel::kScreen, " ");
}

// The new values as typed: nothing is checked, and they are cut to the
// field widths only when stored.
struct NewAccount {
  std::string number, name, type;
};

NewAccount askNewAccount(Console& console) {
  NewAccount account;
  account.number = console.askText("ENTER NEW ACCOUNT NUMBER              ", false);
  account.name = console.askText("ENTER NEW ACCOUNT NAME                ", false);
  account.type = console.askText("ENTER ACCOUNT TYPE (A ,C, R, L, OR E) ", false);
  return account;
}

void showNewAccount(Console& console, const NewAccount& account) {
  showLine(console, Channel::kScreen, " ");
  console.beginStatement(Channel::kScreen);
  console.printText("ACCOUNT NUMBER ", ItemSeparator::kNextZone);
  console.printText(account.number, ItemSeparator::kNextZone);
  console.printText(account.name, ItemSeparator::kLineEnd);
  console.beginStatement(Channel::kScreen);
  console.printText("TYPE = ", ItemSeparator::kNextZone);
  console.printText(account.type, ItemSeparator::kLineEnd);
  showLine(console, Channel::kScreen, " ");
}

// Writes the new values over the record read for the sequence number; the
// bytes outside the fields stay as that read left them.
void writeAccount(Ledger& ledger, int sequence, const NewAccount& account) {
  RecordFiles& files = ledger.files;
  storeAccountRecord(files, ledger.account, {account.number, account.name, account.type});
  const bool added = !files.storedRecord(kChartFile, sequence);
  writeLedgerRecord(files, ledger.history, kChartFile, sequence,
                    added ? kAccountAdditionOperation : kAccountChangeOperation);
}

// One change after another until the user leaves by one of the answers.
void changeAccounts(Ledger& ledger) {
  Console& console = ledger.console;
  for (;;) {
    const std::optional<int> sequence = askSequence(console);
    if (!sequence) return;
    ledger.files.readRecord(kChartFile, *sequence);
    showAccountAsRead(ledger);
    // "Y": the account needs no change, and no other is asked for.
    if (console.askText("IS THIS CORRECT (Y OR N)", true) == "Y") return;
    console.clearScreen();
    const NewAccount account = askNewAccount(console);
    showNewAccount(console, account);
    const std::string confirmation = console.askText("IS THIS CORRECT (E=EXIT)", true);
    if (confirmation == "E" || confirmation == "N") return;
    writeAccount(ledger, *sequence, account);
    if (console.askText("ARE THERE MORE ENTRIES (Y OR N)", true) == "N") return;
  }
}

}  // namespace

CycleStep changeOrAddAccount(Ledger& ledger) {
  ledger.console.clearScreen();
  changeAccounts(ledger);
  ledger.console.clearScreen();
  ledger.files.closeAll();
  return CycleStep::kOpenLedger;
}

}  // namespace brambledge
