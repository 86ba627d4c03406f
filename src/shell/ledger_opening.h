// Start-up and the ledger opening: the title screen, the base name and the
// date, then the three files opened, locked and read into the books.
#pragma once

#include <string_view>

#include "shell/ledger.h"

namespace brambledge {

// Caps Lock on, the title screen, the ledger base name and the working date.
void startUp(Ledger& ledger);

// Opens the three files, binds their layouts, reads the books and loads the
// account tables from them. Goes on to the menu. The first opening first
// checks the name, opens and locks the files (making a new ledger's), and
// checks what they are by their disk identities; every later one opens the
// files on the descriptors locked then.
CycleStep openLedger(Ledger& ledger);

// The ledger cannot be opened: its name or one of its files is refused,
// another program holds it, its journal is missing beside its other files,
// a stopped run's files were removed, or only a removed ledger's history
// stands (unfinished_ledger.h). Thrown by the first opening before any
// ledger file is read or written, with every file it made removed again;
// the message is the program's last line.
struct LedgerRefused {
  std::string_view message;
};

}  // namespace brambledge
