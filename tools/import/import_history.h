// What the ledger's history says earlier imports took: each record an
// import appends is recorded under the operation "import:" and the SHA-256
// of the row it came from (source_row.h), and the company record's count
// after them under "import" (kImportOperation), once the journal holds
// them. So the same row is known again whatever became of its transaction
// since, and the rows of an import stopped before its journal took them
// are not.
#pragma once

#include <string>
#include <string_view>

#include "import_plan.h"

namespace brambledge {

// The operation a row's record is recorded under.
std::string importOperation(std::string_view source);

// The sources of the history at `path`, with the number of the change that
// took each: the journal records of each import whose count followed them.
// None for a ledger without a history. A last entry cut short, and entries
// that do not parse, are passed over. Throws ImportError when the history
// cannot be read.
ImportedSources importedSources(const std::string& path);

}  // namespace brambledge
