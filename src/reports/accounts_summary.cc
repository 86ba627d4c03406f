#include "reports/reports.h"

namespace brambledge {

// Not built yet: the choice goes back to the menu.
CycleStep showAccountsSummary(Ledger&) { return CycleStep::kShowMenu; }

}  // namespace brambledge
