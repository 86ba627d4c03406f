/*
 * Takes the company name and then the chart of accounts from typed answers, writing each record as
 * soon as it is settled. An account goes through prompts for number, name and code and a
 * confirmation before it is stored in the record buffer and written, so leaving midway keeps what
 * was written before. All files are closed at the end, and the returned step has the ledger opened
 * again.
 */
#include <string>
#include <string_view>

#include "accounts/accounts.h"
#include "services/output_lines.h"
#include "shell/account_type.h"
#include "shell/history_entry.h"
#include "shell/ledger_records.h"

namespace brambledge {

namespace {

constexpr std::string_view kTooLong = "LENGTH OF ENTRY TOO LONG.  TRY AGAIN";
constexpr std::string_view kChartFull = "THE CHART HOLDS 100 ACCOUNTS.  NO MORE CAN BE ADDED";

// Here "E" is one of the listed codes, not an exit as at the two prompts before it; the loop
// returns only an answer that accountTypeOf accepts.
std::string askAccountType(Console& console) {
  for (;;) {
    std::string answer = console.askText("ENTER ACCOUNT CODE (A, C, R, L, OR E) ", false);
    if (accountTypeOf(answer)) return answer;
    showLine(console, Channel::kScreen, " ");
    showLine(console, Channel::kScreen, "SOMETHING WRONG WITH ACCOUNT CODE");
  }
}

enum class Confirmation { kWrite, kRetype, kLeave };

// Only "N" and "E" hold the account back; any other answer, an empty one included, writes it.
Confirmation confirmAccount(Console& console, std::string_view number, std::string_view name,
                            std::string_view type) {
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, "IS THE FOLLOWING CORRECT (Y OR N)?");
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, "ACCOUNT NUMBER =    " + std::string(number));
  showLine(console, Channel::kScreen, "ACCOUNT NAME =      " + std::string(name));
  showLine(console, Channel::kScreen, "ACCOUNT CODE =      " + std::string(type));
  const std::string answer = console.askText("", true);
  if (answer == "N") return Confirmation::kRetype;
  if (answer == "E") return Confirmation::kLeave;
  return Confirmation::kWrite;
}

// Takes accounts until the user leaves, writing them as records 1, 2, 3 and
// on. The rest of the system reads the chart's first 100 records only, so
// taking a 101st account would report as saved an account nothing ever shows.
void takeAccounts(Ledger& ledger) {
  Console& console = ledger.console;
  const AccountRecord& account = ledger.account;
  // Counts the accounts written, so it rises only after confirmation: with three written, a fourth
  // that is retyped still becomes record 4.
  int sequence = 0;
  while (sequence < kMaxAccounts) {
    const std::string number = askFitting(console, "ENTER ACCOUNT NUMBER (EXIT = E)       ",
                                          kAccountNumberField.width, kTooLong);
    if (number == "E") return;
    const std::string name = askFitting(console, "ENTER ACCOUNT NAME (EXIT =E)          ",
                                        kAccountNameField.width, kTooLong);
    // Leaving here drops the number just typed, since nothing is stored until the confirmation.
    if (name == "E") return;
    const std::string type = askAccountType(console);
    const Confirmation confirmation = confirmAccount(console, number, name, type);
    if (confirmation == Confirmation::kLeave) return;
    if (confirmation == Confirmation::kRetype) continue;
    storeAccountRecord(ledger.files, account, {number, name, type});
    ++sequence;
    writeLedgerRecord(ledger.files, ledger.history, kChartFile, sequence, kEstablishingOperation);
  }
  // Reached only when the 100th account has been written; the user's own exits return from inside
  // the loop.
  showLine(console, Channel::kScreen, kChartFull);
}

}  // namespace

CycleStep establishCodeOfAccounts(Ledger& ledger) {
  Console& console = ledger.console;
  console.clearScreen();
  // The company record still holds lastTransaction as read at the opening,
  // so rewriting it keeps the ledger's transaction count.
  storeCompanyName(ledger.files, ledger.company, console.askText("ENTER COMPANY NAME ", false));
  writeLedgerRecord(ledger.files, ledger.history, kCompanyFile, 1, kEstablishingOperation);
  takeAccounts(ledger);
  ledger.files.closeAll();
  return CycleStep::kOpenLedger;
}

}  // namespace brambledge
