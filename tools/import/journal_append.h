// Transactions appended to a ledger's journal, the whole of them or none.
//
// The journal's transactions are its whole records, and nothing in a record
// marks it as part of an import, so records appended in place would count
// one by one as they are written. Instead the journal is written anew beside
// itself (shell/stopped_import.h), its records as they are and the new ones
// after them, in one write and one sync. Then the new records' entries go
// into the ledger's history (ledger_history.h), each under importOperation
// of its row's source, and then the new journal is given the journal's name
// in one step: that step is the import. Until it the ledger is as it was
// and the entries stand for records never written; after it the ledger has
// the whole import, which the journal's length tells (shell/import_runs.h).
// The folder is synced, and the company record's count follows under
// kImportOperation; the program never trusts it for the count.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "services/file_seam.h"
#include "services/record_file.h"
#include "shell/books.h"
#include "shell/ledger_history.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// A record to append, and the source of the row it comes from.
struct AppendedRecord {
  JournalTransaction record;
  std::string source;
};

// Appends `records` after the `transactions` whole records of the journal of
// the ledger `names`, which `files` holds open with its layouts bound and
// its lock held, `history` set on the ledger. The new
// journal has the owner, group and permission bits of `journal` (the held
// journal's status); an ending signal removes it (ending_signals.h).
// Throws CommandError, the ledger as it was and the new journal removed,
// naming the file that failed (the journal, the new journal, the history),
// when the new journal cannot be written or named or the history written;
// throws CommandError saying that the import is in the journal when a later
// step fails (the folder's sync, the company record's count).
void appendToJournal(RecordFiles& files, const LedgerFileNames& names, LedgerHistory& history,
                     int transactions, const std::vector<AppendedRecord>& records,
                     const struct stat& journal, FileSeam& seam);

}  // namespace brambledge
