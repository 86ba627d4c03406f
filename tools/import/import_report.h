// What brambledge-import tells on standard output: the counts, then the
// rows added (laid out as the general journal listing shows them), skipped
// and refused, and the descriptions cut.
#pragma once

#include <string>

#include "import_plan.h"

namespace brambledge {

enum class ImportResult {
  kWritten,  // the rows added are in the journal
  kDryRun,   // nothing written, on request
  kRefused,  // nothing written: a row is refused, or the journal is full
};

// The report, each line ended by a line end, in UTF-8.
std::string importReport(const ImportPlan& plan, const std::string& baseName, ImportResult result);

}  // namespace brambledge
