// Transactions appended to a ledger's journal, the whole of them or none.
//
// The journal's transactions are its whole records, and nothing in a record
// marks it as part of an import, so records appended in place would count
// one by one as they are written. Instead the journal is written anew beside
// itself, its records as they are and the new ones after them, synced, and
// then given the journal's name in one step: until that step the ledger is
// as it was, after it the ledger has the whole import. The company record's
// count of transactions follows; the program never trusts it for the count.
// Every record goes through the ledger's history first (ledger_history.h):
// each new journal record under importOperation of its row's source, then
// the count under kImportOperation. The naming is the import: whether it
// happened is for the journal's length to say (shell/import_runs.h).
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "services/file_seam.h"
#include "services/record_file.h"
#include "shell/books.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// A record to append, and the source of the row it comes from.
struct AppendedRecord {
  JournalTransaction record;
  std::string source;
};

// Appends `records` after the `transactions` whole records of the journal of
// the ledger `names`, which `files` holds open with its layouts bound and
// its lock held. The new journal is made beside the old one, as the
// journal's name, a "~" and six letters, with the owner, group and
// permission bits of `journal` (the held journal's status), synced with
// them; an ending signal removes it (ending_signals.h).
// Throws ImportError, the ledger as it was and the temporary file removed,
// when the new journal cannot be written or named; throws ImportError
// saying that the import is in the journal when a later step fails (the
// folder's sync, the company record's count).
void appendToJournal(RecordFiles& files, const LedgerFileNames& names, int transactions,
                     const std::vector<AppendedRecord>& records, const struct stat& journal,
                     FileSeam& seam);

}  // namespace brambledge
