// The main menu, the ledger cycle and the whole run: the spine of the
// program, the one place that knows every menu function.
#pragma once

#include <string>

#include "shell/ledger.h"

namespace brambledge {

// Shows the ten-line menu, reads a choice and runs its function; returns
// where that function sends the cycle.
CycleStep showMenu(Ledger& ledger);

// Runs the ledger cycle from openLedger until choice 10. Each step returns
// the next; this one loop dispatches, so a long session never grows the
// stack.
void runLedgerCycle(Ledger& ledger);

// How a run ended: the exit status and the last words the stop wrote on the
// screen after its empty line ("" for a normal end).
struct ProgramOutcome {
  int exitStatus = 0;
  std::string lastWords;
  // For a fatal stop or a refusal, its line for standard error: the
  // message, and for a file the system refused, its name and the reason
  // (ProgramStop::reportLine). "" otherwise.
  std::string reportLine = {};
  // The stop carried the file and the system's reason.
  bool stopHadCause = false;
};

// The whole program on a console: start-up, the cycle, and every way out
// (choice 10, a fatal error, a break, a ledger refused), each closing all
// files and writing its last line on the screen.
ProgramOutcome runProgram(Console& console, RecordFiles& files);

}  // namespace brambledge
