// Reading a ledger's three files for export, read-only, through the
// program's own record file service and record layouts.
#pragma once

#include <string>

#include "common/exported_books.h"
#include "services/file_seam.h"

namespace brambledge {

// Reads the books as the program does and counts the records beyond the
// 100 chart records and 1000 journal records it reads. Changes no file and
// creates none. The ledger's lock is held shared from before the first read
// to after the last, and the files read are the ones locked, so the program
// cannot write the books while they are read. Every call goes through `seam`.
// Throws CommandError, having read nothing, when one of the three files is
// missing or not a regular file, or when the program holds the ledger's
// lock, or it cannot be taken. A failing read stops as the record file
// service does, with a ProgramStop.
StoredLedger readStoredLedger(const std::string& baseName, FileSeam& seam = systemFileSeam());

}  // namespace brambledge
