#include "shell/ledger_opening.h"

#include <utility>

#include "services/fatal.h"
#include "services/os_errors.h"
#include "services/output_lines.h"
#include "services/path_parts.h"
#include "services/spool_printer_port.h"
#include "shell/account_table.h"
#include "shell/ledger_identity.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_names.h"
#include "shell/stopped_import.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

namespace {

constexpr std::string_view kMakersNotice = "(C) THE BRAMBLEDGE AUTHORS";
constexpr std::string_view kInUseMessage =
    "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER";
constexpr std::string_view kCannotLockMessage =
    "THE FILES OF THIS LEDGER CANNOT BE LOCKED.  TRY AGAIN LATER";
constexpr std::string_view kStoppedRunRemovedMessage =
    "A STOPPED RUN'S FILES ARE REMOVED: RUN THE COMMAND THAT WROTE THIS LEDGER AGAIN";
constexpr std::string_view kHistoryOnlyMessage =
    "A REMOVED LEDGER'S HISTORY STANDS: MOVE IT AWAY OR RESTORE THE LEDGER'S FILES";
constexpr std::string_view kJournalMissingMessage =
    "THE JOURNAL OF THIS LEDGER IS MISSING.  RESTORE IT FROM A BACKUP";

void showAt(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  showLine(console, Channel::kScreen, text);
}

// The program's end for a ledger that may not be used: "Bad file number"
// for a name that cannot name its files, else the refusal's message.
[[noreturn]] void refuseLedger(BaseNameRefusal refusal) {
  if (refusal == BaseNameRefusal::kBadFileName) fatalError(kBadFileNumber);
  throw LedgerRefused{refusalMessage(refusal)};
}

// The ledger's three file names, or the program's end when its name is
// refused.
LedgerFileNames checkedFileNames(std::string_view baseName, FileSeam& seam) {
  LedgerNames names = ledgerFileNames(baseName, kDefaultSpoolPath, seam);
  if (names.refusal != BaseNameRefusal::kNone) refuseLedger(names.refusal);
  return std::move(names.files);
}

// A ledger without its journal is never opened as a new one: a command
// that writes ledgers was stopped half way (or is at work on it), or the
// journal was lost. A stopped run is mended as the commands mend their own:
// a ledger it had begun naming is finished and opened; otherwise its files
// are removed and the ledger refused, to be written again. Nor is a new
// ledger begun where the history of a removed one stands: its entries would
// be taken for the new ledger's.
void refuseUnfinished(const LedgerFileNames& names, FileSeam& seam) {
  const UnfinishedLedger found = findUnfinishedLedger(names, seam);
  if (found.listError != 0)
    fatalOsError(found.listError, FileOperation::kOpen, folderOf(names.journal));
  switch (found.state) {
    case UnfinishedLedger::State::kNone:
      return;
    case UnfinishedLedger::State::kHistoryOnly:
      throw LedgerRefused{kHistoryOnlyMessage};
    case UnfinishedLedger::State::kJournalMissing:
      for (const std::string& file : filesOf(found, names, seam)) {
        if (ledgerInUse(file, seam)) throw LedgerRefused{kInUseMessage};
      }
      throw LedgerRefused{kJournalMissingMessage};
    case UnfinishedLedger::State::kHalfWritten:
      break;
  }
  const MendedLedger mended = mendStoppedRun(names, seam);
  switch (mended.what) {
    case MendedLedger::kNothing:
    case MendedLedger::kFinished:
      return;
    case MendedLedger::kRemoved:
      throw LedgerRefused{kStoppedRunRemovedMessage};
    case MendedLedger::kInUse:
      throw LedgerRefused{kInUseMessage};
    case MendedLedger::kFailed:
      break;
  }
  fatalError(errorNumberForOsError(mended.osError, FileOperation::kWrite));
}

// The program's end for a lock that was not taken: in use, or the file's
// fault as the opening of a record file reports it. Returns for kHeld.
void refuseUnlocked(const LedgerLock& lock, LedgerLock::Result result) {
  switch (result) {
    case LedgerLock::Result::kHeld:
      return;
    case LedgerLock::Result::kInUse:
      throw LedgerRefused{kInUseMessage};
    case LedgerLock::Result::kCannotLock:
      throw LedgerRefused{kCannotLockMessage};
    case LedgerLock::Result::kOneFileTwice:
      refuseLedger(BaseNameRefusal::kSharedFile);
    case LedgerLock::Result::kNotRegular:
      fatalError(kBadFileNumber);
    case LedgerLock::Result::kMissing:
    case LedgerLock::Result::kCannotOpen:
      break;
  }
  fatalOsError(lock.osError(), FileOperation::kOpen, lock.failedFile());
}

// Every file of the ledger opened and locked, a new ledger's missing files
// made once the others are held; or the program's end, with nothing held
// and nothing made.
void lockLedgerFiles(Ledger& ledger) {
  refuseUnlocked(ledger.lock, ledger.lock.acquire(ledger.fileNames, LedgerLock::Missing::kMake));
}

// The three record files opened on the locked descriptors, their layouts
// bound, the books read and the account tables loaded, read again only when
// a record was written since; the history writer set on the ledger.
void openBooks(Ledger& ledger) {
  // A history begun since the last opening is locked from now on.
  refuseUnlocked(ledger.lock, ledger.lock.holdHistory(ledger.fileNames.history));
  openLockedLedgerFiles(ledger.files, ledger.lock, ledger.fileNames);
  ledger.history.setLedger(ledger.fileNames, ledger.lock.descriptorOf(ledger.fileNames.history));
  // What a crash kept from the files after its save's commit is written
  // before anything reads them.
  ledger.history.completeCommittedChanges(ledger.files);
  ledger.journal = bindJournalRecord(ledger.files);
  ledger.account = bindAccountRecord(ledger.files);
  ledger.company = bindCompanyRecord(ledger.files);
  // The ledger's files change only by this run's writes while it holds the
  // lock: a report or listing that wrote nothing leaves the books as read.
  if (ledger.files.recordsWritten() == ledger.recordsWrittenAtReading) {
    rereadUnchangedBooks(ledger.files, ledger.books);
    return;
  }
  readBooks(ledger.files, ledger.journal, ledger.account, ledger.company, ledger.books);
  loadAccountTable(ledger.accountTable, ledger.books);
  ledger.recordsWrittenAtReading = ledger.files.recordsWritten();
}

// The first opening: the name's rules, the files locked, what they are
// checked by their disk identities, then the books. A refusal or a stop on
// the way leaves the folder as it was: a file made here is removed again.
void takeLedger(Ledger& ledger) {
  FileSeam& seam = ledger.files.seam();
  ledger.fileNames = checkedFileNames(ledger.ledgerBaseName, seam);
  refuseUnfinished(ledger.fileNames, seam);
  lockLedgerFiles(ledger);
  try {
    int lookError = 0;
    const BaseNameRefusal refusal =
        identityRefusal(ledger.fileNames, ledger.lock, kDefaultSpoolPath, seam, lookError);
    if (lookError != 0) fatalError(errorNumberForOsError(lookError, FileOperation::kOpen));
    if (refusal != BaseNameRefusal::kNone) refuseLedger(refusal);
    if (ledger.lock.madeAny()) syncFolderOf(seam, ledger.fileNames.journal);
    const StoppedImports stopped = removeStoppedImports(ledger.fileNames, seam);
    if (stopped.osError != 0) {
      fatalOsError(stopped.osError, stopped.listing ? FileOperation::kOpen : FileOperation::kWrite,
                   stopped.file);
    }
    openBooks(ledger);
  } catch (...) {
    ledger.files.closeAll();
    ledger.lock.abandon();
    throw;
  }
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
  if (ledger.firstOpening) {
    takeLedger(ledger);
    ledger.firstOpening = false;
  } else {
    openBooks(ledger);
  }
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
