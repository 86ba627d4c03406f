/*
 * Carries a run from start-up to its last line on the screen. runProgram starts the ledger and
 * hands it to runLedgerCycle, which calls openLedger or showMenu according to the CycleStep the
 * previous call returned, until one returns kEnd. A stop or refusal thrown anywhere below comes
 * back to runProgram as an exception and is turned into the returned ProgramOutcome.
 */
#include "menu/ledger_cycle.h"

#include <new>

#include "accounts/accounts.h"
#include "journal/journal.h"
#include "reports/reports.h"
#include "services/fatal.h"
#include "services/output_lines.h"
#include "shell/ledger_opening.h"

namespace brambledge {

namespace {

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

CycleStep exitProgram(Ledger& ledger) {
  ledger.files.closeAll();
  return CycleStep::kEnd;
}

using MenuFunction = CycleStep (*)(Ledger&);

// The order follows kMenuLines: choice n runs entry n - 1, so 10 reaches exitProgram at index 9.
constexpr MenuFunction kMenuFunctions[] = {
    enterTransactions,   readGeneralJournal,  correctGeneralJournal,
    showAccountActivity, showAccountsSummary, establishCodeOfAccounts,
    listCodeOfAccounts,  changeOrAddAccount,  showIncomeStatement,
    exitProgram,
};

}  // namespace

CycleStep showMenu(Ledger& ledger) {
  Console& console = ledger.console;
  for (std::string_view line : kMenuLines) showLine(console, Channel::kScreen, line);
  const int choice = console.askInteger("", true);
  // This check alone keeps the table index in range, so its upper bound must change together with
  // kMenuFunctions.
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
    // Drops the leading character of the screen text. The text of a stop other than a normal one
    // must not be empty, since substr(1) would then throw std::out_of_range.
    if (stop.kind() != ProgramStop::Kind::kNormal) outcome.lastWords = text.substr(1);
    if (stop.kind() == ProgramStop::Kind::kFatal) outcome.reportLine = stop.reportLine();
    outcome.stopHadCause = stop.cause().has_value();
  };
  // The normal end is taken without an exception, whose unwinding would
  // cost every run some 35,000 instructions.
  bool ended = false;
  try {
    startUp(ledger);
    runLedgerCycle(ledger);
    // Flushed inside the try, so a printer that stops the program here is handled as a stop; ended
    // is then still false and the normal ending below is skipped.
    console.flushPrinter();
    ended = true;
  } catch (const ProgramStop& stop) {
    stopWith(stop);
  } catch (const LedgerRefused& refused) {
    files.closeAll();
    showLine(console, Channel::kScreen, refused.message);
    outcome.exitStatus = kLedgerRefusedStatus;
    outcome.lastWords = std::string(refused.message) + "\n";
    outcome.reportLine = refused.message;
  } catch (const std::bad_alloc&) {
    stopWith(ProgramStop::fatal(kOutOfMemory, CallSite()));
  }
  if (ended) stopWith(ProgramStop::normal());
  return outcome;
}

}  // namespace brambledge
