// What brambledge-import tells on standard output: the counts, then the
// rows added (laid out as the general journal listing shows them), skipped
// and refused, and the descriptions cut.
#pragma once

#include <string>

#include "import_plan.h"

namespace brambledge {

// The report, each line ended by a line end, in UTF-8: of an import done,
// of a dry run, or of an import refused whole (by a refused row without
// --skip-refused, or by the journal's limit), which writes nothing.
std::string importReport(const ImportPlan& plan, const std::string& baseName, bool dryRun,
                         bool refusedWhole);

}  // namespace brambledge
