// Start-up, the ledger cycle and the main menu: the spine of the program.
#pragma once

#include <string>
#include <string_view>

#include "shell/ledger.h"

namespace brambledge {

// Caps Lock on, the title screen, the ledger base name and the working date.
void startUp(Ledger& ledger);

// Opens the three files (the first time also taking the ledger's lock),
// binds their layouts, reads the books and loads the account tables from
// them. Goes on to the menu.
CycleStep openLedger(Ledger& ledger);

// Shows the ten-line menu, reads a choice and runs its function; returns
// where that function sends the cycle.
CycleStep showMenu(Ledger& ledger);

// Runs the ledger cycle from openLedger until choice 10. Each step returns
// the next; this one loop dispatches, so a long session never grows the
// stack.
void runLedgerCycle(Ledger& ledger);

// The ledger cannot be opened: its name is refused, or another program holds
// it. Thrown by the first opening before any ledger file is created, read or
// written; the message is the program's last line.
struct LedgerRefused {
  std::string_view message;
};

// How a run ended: the exit status and what the stop left on the screen for
// the user to read after the terminal is restored ("" for a normal end).
struct ProgramOutcome {
  int exitStatus = 0;
  std::string lastWords;
};

// The whole program on a console: start-up, the cycle, and every way out
// (choice 10, a fatal error, a break, a ledger refused), each closing all
// files and writing its last line on the screen.
ProgramOutcome runProgram(Console& console, RecordFiles& files);

}  // namespace brambledge
