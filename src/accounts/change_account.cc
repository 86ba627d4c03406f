#include "accounts/accounts.h"

namespace brambledge {

// Not built yet: the choice goes back to the menu.
CycleStep changeOrAddAccount(Ledger&) { return CycleStep::kShowMenu; }

}  // namespace brambledge
