// Reading a ledger's three files for export, read-only, through the
// program's own record file service and record layouts.
#pragma once

#include <string>

#include "exported_books.h"

namespace brambledge {

// Reads the company record, chart records 1 to 100 and journal records 1 to
// 1000, each up to the end of its file, and counts the records beyond those
// limits. Changes no file and creates none.
// Throws ExportError, having read nothing, when one of the three files is
// missing or not a regular file, or when the program holds the ledger's
// lock. A failing read stops as the record file service does, with a
// ProgramStop.
StoredLedger readStoredLedger(const std::string& baseName);

}  // namespace brambledge
