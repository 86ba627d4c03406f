/*
 * Drives a whole run: title screen and questions, then a loop that alternates between opening the
 * ledger and showing the menu, as the CycleStep returned by each step directs. The Ledger made in
 * runProgram carries all state between the steps. Failures travel as exceptions to runProgram,
 * which closes the files and turns them into an exit status and last words.
 */
#include "shell/ledger_cycle.h"

#include <new>

#include "accounts/accounts.h"
#include "journal/journal.h"
#include "reports/reports.h"
#include "services/fatal.h"
#include "services/output_lines.h"
#include "shell/account_table.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

constexpr std::string_view kMakersNotice = "(C) THE BRAMBLEDGE AUTHORS";
constexpr std::string_view kInUseMessage =
    "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER";
constexpr std::string_view kCannotLockMessage =
    "THE FILES OF THIS LEDGER CANNOT BE LOCKED.  TRY AGAIN LATER";

constexpr std::string_view kMenuLines[] = {
    "MENU:        1 TO INPUT DATA",
    "             2 TO READ GENERAL JOURNAL",
    "             3 TO CORRECT GENERAL JOURNAL",
    "             4 TO LIST ACCOUNTS WITH ACTIVITIES",
    "             5 FOR ACCOUNTS SUMMARY",
    "             6 TO ESTABLISH CODE OF ACCOUNTS",
    "             7 TO LIST CODE OF ACCOUNTS",
    "             8 TO CHANGE OR ADD AN ACCOUNT",
    "             9 FOR INCOME STATEMENT AND BALANCE SHEET",
    "            10 TO EXIT",
};

void showAt(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  showLine(console, Channel::kScreen, text);
}

CycleStep exitProgram(Ledger& ledger) {
  ledger.files.closeAll();
  return CycleStep::kEnd;
}

using MenuFunction = CycleStep (*)(Ledger&);

// Indexed by menu choice minus one, so the order must match the numbers in kMenuLines.
constexpr MenuFunction kMenuFunctions[] = {
    enterTransactions,   readGeneralJournal,  correctGeneralJournal,
    showAccountActivity, showAccountsSummary, establishCodeOfAccounts,
    listCodeOfAccounts,  changeOrAddAccount,  showIncomeStatement,
    exitProgram,
};

// The ledger's three file names, or the program's end when its name is
// refused.
LedgerFileNames checkedFileNames(std::string_view baseName) {
  // A bad file name ends as a fatal error, through stopWith; the other refusals end as
  // LedgerRefused, with their own message.
  LedgerNames names = ledgerFileNames(baseName);
  if (names.refusal == BaseNameRefusal::kBadFileName) fatalError(kBadFileNumber);
  if (names.refusal != BaseNameRefusal::kNone) throw LedgerRefused{refusalMessage(names.refusal)};
  return std::move(names.files);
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
  // The name is only stored here; openLedger checks it before touching a file.
  ledger.ledgerBaseName = console.askText("WHAT IS FILE NUMBER", true);
  ledger.currentDate = console.askText("ENTER TODAY'S DATE  ", false);
  console.clearScreen();
}

CycleStep openLedger(Ledger& ledger) {
  // Once the lock is held, later openings keep the names already worked out.
  if (!ledger.lock.held()) ledger.fileNames = checkedFileNames(ledger.ledgerBaseName);
  // This first attempt comes before openLedgerFiles, so a ledger in use is refused before its
  // files are opened. Other results pass, because a new ledger has no files to lock yet; the
  // second attempt accepts nothing but kHeld.
  if (ledger.lock.acquire(ledger.fileNames) == LedgerLock::Result::kInUse) {
    throw LedgerRefused{kInUseMessage};
  }
  openLedgerFiles(ledger.files, ledger.fileNames);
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
  // Reads through the three records just bound, and must come before loadAccountTable, which fills
  // the names and numbers from these books.
  ledger.books = readBooks(ledger.files, ledger.journal, ledger.account, ledger.company);
  loadAccountTable(ledger.accountTable, ledger.books);
  return CycleStep::kShowMenu;
}

CycleStep showMenu(Ledger& ledger) {
  Console& console = ledger.console;
  for (std::string_view line : kMenuLines) showLine(console, Channel::kScreen, line);
  const int choice = console.askInteger("", true);
  // Keeps the table index within 0 to 9: choice 1 runs enterTransactions, choice 10 exitProgram.
  // Any other number shows the menu again with the files still open.
  if (choice < 1 || choice > 10) {
    showLine(console, Channel::kScreen, "SOMETHING WRONG WITH ENTRY.  TRY AGAIN");
    return CycleStep::kShowMenu;
  }
  return kMenuFunctions[choice - 1](ledger);
}

void runLedgerCycle(Ledger& ledger) {
  CycleStep step = CycleStep::kOpenLedger;
  while (step != CycleStep::kEnd) {
    step = step == CycleStep::kOpenLedger ? openLedger(ledger) : showMenu(ledger);
  }
}

ProgramOutcome runProgram(Console& console, RecordFiles& files) {
  // Declared outside the try, so the ledger and its lock still exist while the handlers close the
  // files.
  Ledger ledger(console, files);
  ProgramOutcome outcome;
  auto stopWith = [&](const ProgramStop& stop) {
    // What was printed before the stop goes on paper first; a failing
    // printer cannot stop the program twice.
    try {
      console.flushPrinter();
    } catch (const ProgramStop&) {
    }
    const std::string text = stop.screenText();
    console.showOnScreen(text);
    files.closeAll();
    outcome.exitStatus = stop.exitStatus();
    // Drops the first character of the screen text, which must therefore not be empty: substr(1)
    // throws on an empty string. A normal stop leaves lastWords empty.
    if (stop.kind() != ProgramStop::Kind::kNormal) outcome.lastWords = text.substr(1);
  };
  try {
    startUp(ledger);
    runLedgerCycle(ledger);
    // Flushed inside the try, so a printer failure here still ends through stopWith.
    console.flushPrinter();
    endProgram();
  } catch (const ProgramStop& stop) {
    stopWith(stop);
  } catch (const LedgerRefused& refused) {
    // Does no harm to the order when openLedger has already closed the files before throwing; a
    // refused name or a ledger in use arrives here without that call.
    files.closeAll();
    showLine(console, Channel::kScreen, refused.message);
    outcome.exitStatus = 1;
    outcome.lastWords = std::string(refused.message) + "\n";
  } catch (const std::bad_alloc&) {
    // Running out of memory is turned into a ProgramStop, so it shares the flush, message and
    // closing of the other fatal errors.
    stopWith(ProgramStop::fatal(kOutOfMemory, CallSite()));
  }
  return outcome;
}

}  // namespace brambledge
