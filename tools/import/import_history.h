// What the ledger's history says earlier imports took: each record an
// import appends is recorded under the operation "import:" and the SHA-256
// of the row it came from (source_row.h). A row counts as imported exactly
// when the journal took its import's records (import_runs.h), so the same
// row is known again whatever became of its transaction since, and the rows
// of an import stopped before its journal took them are not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import_plan.h"
#include "services/file_seam.h"

namespace brambledge {

// The operation a row's record is recorded under.
std::string importOperation(std::string_view source);

// The sources of the history open on `descriptor` (-1: the ledger has no
// history), named `path` in messages, with the number of the change that
// took each, the journal being `journalLength` bytes long now. Read through
// the seam a few entries at a time (history_reader.h); entries that do not
// parse, and a last one cut short, are passed over. Throws CommandError
// naming the history when it cannot be read.
ImportedSources importedSources(FileSeam& seam, int descriptor, const std::string& path,
                                std::uint64_t journalLength);

}  // namespace brambledge
