#include "shell/ledger_opening.h"

#include <utility>

#include "services/fatal.h"
#include "services/output_lines.h"
#include "shell/account_table.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_names.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

namespace {

constexpr std::string_view kMakersNotice = "(C) THE BRAMBLEDGE AUTHORS";
constexpr std::string_view kInUseMessage =
    "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER";
constexpr std::string_view kCannotLockMessage =
    "THE FILES OF THIS LEDGER CANNOT BE LOCKED.  TRY AGAIN LATER";
constexpr std::string_view kHalfWrittenMessage =
    "THIS LEDGER HAS NO JOURNAL YET: RUN BRAMBLEDGE-CLOSE OR BRAMBLEDGE-SAMPLE AGAIN";
constexpr std::string_view kJournalMissingMessage =
    "THE JOURNAL OF THIS LEDGER IS MISSING.  RESTORE IT FROM A BACKUP";

void showAt(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  showLine(console, Channel::kScreen, text);
}

// The ledger's three file names, or the program's end when its name is
// refused.
LedgerFileNames checkedFileNames(std::string_view baseName) {
  LedgerNames names = ledgerFileNames(baseName);
  if (names.refusal == BaseNameRefusal::kBadFileName) fatalError(kBadFileNumber);
  if (names.refusal != BaseNameRefusal::kNone) throw LedgerRefused{refusalMessage(names.refusal)};
  return std::move(names.files);
}

// A ledger without its journal is never opened as a new one: a command
// that writes ledgers was stopped half way (or is at work on it), or the
// journal was lost.
void refuseUnfinished(const LedgerFileNames& names) {
  const UnfinishedLedger found = findUnfinishedLedger(names);
  if (found.state == UnfinishedLedger::State::kNone) return;
  for (const std::string& file : filesOf(found, names)) {
    if (ledgerInUse(file)) throw LedgerRefused{kInUseMessage};
  }
  throw LedgerRefused{found.state == UnfinishedLedger::State::kHalfWritten
                          ? kHalfWrittenMessage
                          : kJournalMissingMessage};
}

}  // namespace

void startUp(Ledger& ledger) {
  Console& console = ledger.console;
  console.setCapsLock(true);
  console.clearScreen();
  showAt(console, 8, 18, "BRAMBLEDGE, A COMPLETE GENERAL LEDGER SYSTEM");
  showAt(console, 12, 26, kMakersNotice);
  showAt(console, 13, 31, "VERSION 7-13-83");
  showAt(console, 18, 27, "PRESS ENTER TO CONTINUE");
  console.askText(" ", false);
  console.clearScreen();
  ledger.ledgerBaseName = console.askText("WHAT IS FILE NUMBER", true);
  ledger.currentDate = console.askText("ENTER TODAY'S DATE  ", false);
  console.clearScreen();
}

CycleStep openLedger(Ledger& ledger) {
  if (!ledger.lock.held()) {
    ledger.fileNames = checkedFileNames(ledger.ledgerBaseName);
    refuseUnfinished(ledger.fileNames);
  }
  if (ledger.lock.acquire(ledger.fileNames) == LedgerLock::Result::kInUse) {
    throw LedgerRefused{kInUseMessage};
  }
  openLedgerFiles(ledger.files, ledger.fileNames);
  ledger.history.setLedger(ledger.fileNames);
  // A new ledger's files exist only now; all three are locked before
  // anything is read, or the run goes no further.
  if (const LedgerLock::Result lock = ledger.lock.acquire(ledger.fileNames);
      lock != LedgerLock::Result::kHeld) {
    ledger.files.closeAll();
    throw LedgerRefused{lock == LedgerLock::Result::kInUse ? kInUseMessage : kCannotLockMessage};
  }
  ledger.journal = bindJournalRecord(ledger.files);
  ledger.account = bindAccountRecord(ledger.files);
  ledger.company = bindCompanyRecord(ledger.files);
  readBooks(ledger.files, ledger.journal, ledger.account, ledger.company, ledger.books);
  loadAccountTable(ledger.accountTable, ledger.books);
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
