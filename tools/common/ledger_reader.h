// Reading a ledger's three files for export, read-only, through the
// program's own record file service and record layouts.
#pragma once

#include <string>

#include "exported_books.h"

namespace brambledge {

// Reads the books as the program does and counts the records beyond the
// 100 chart records and 1000 journal records it reads. Changes no file and
// creates none.
// Throws ExportError, having read nothing, when one of the three files is
// missing or not a regular file, or when the program holds the ledger's
// lock. A failing read stops as the record file service does, with a
// ProgramStop.
StoredLedger readStoredLedger(const std::string& baseName);

}  // namespace brambledge
