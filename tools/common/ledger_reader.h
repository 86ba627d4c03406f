// Reading a ledger's three files for the commands that read its books
// (export, close, report, check), read-only, through the program's own
// record file service and record layouts.
#pragma once

#include <functional>
#include <string>

#include "common/command_error.h"
#include "common/exported_books.h"
#include "services/file_seam.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// Reads the books as the program does and counts the records beyond the
// 100 chart records and 1000 journal records it reads. Changes no file and
// creates none. The ledger's lock is held shared from before the first read
// to after the last, and the files read are the ones locked, so the program
// cannot write the books while they are read. Every call goes through `seam`.
// Throws CommandError, having read nothing, when one of the three files is
// missing or not a regular file, when the program's rule refuses what the
// files are (identityRefusal), or when the lock cannot be taken, the
// program's holding it among them (lockFailure). A failing read stops as the
// record file service does, with a ProgramStop.
StoredLedger readStoredLedger(const std::string& baseName, FileSeam& seam);

// What a command reads beside the books while their lock is still held
// (brambledge-check: the history and the folder), on the books just read.
using WhileLedgerHeld = std::function<void(const StoredLedger&, const LedgerFileNames&)>;

// readStoredLedger, then `whileHeld` on the books before the lock is let go.
StoredLedger readStoredLedger(const std::string& baseName, FileSeam& seam,
                              const WhileLedgerHeld& whileHeld);

}  // namespace brambledge
