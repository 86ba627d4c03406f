#include "accounts/accounts.h"

namespace brambledge {

// Not built yet: the choice goes back to the menu.
CycleStep listCodeOfAccounts(Ledger&) { return CycleStep::kShowMenu; }

}  // namespace brambledge
