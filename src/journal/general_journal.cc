#include "journal/journal.h"

namespace brambledge {

// Not built yet: the choice goes back to the menu.
CycleStep readGeneralJournal(Ledger&) { return CycleStep::kShowMenu; }

}  // namespace brambledge
