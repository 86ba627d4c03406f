// Writing a new ledger's three files so that the ledger is either whole or
// not there at all: for every command that makes a ledger.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/file_seam.h"
#include "shell/books.h"
#include "shell/ledger_layout.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

// Who writes a new ledger, as its history records every record: the
// command ("brambledge-close") and the operation (history_entry.h).
struct WrittenBy {
  std::string_view command;
  std::string_view operation;
  // The ledger the new one follows on, as its last change's "N:DIGEST",
  // for the new history's start entry; empty for none.
  std::string_view follows = {};
};

// The records of a ledger's three files as they are to stand, each of
// kRecordLength bytes, by record number from 1.
struct LedgerRecords {
  std::vector<std::string> journal, chart, company;
};

// The first of a new ledger's three files or its history that exists
// already, a link counting even when it leads nowhere; none when the names
// are free. A new ledger is never written over a file. Throws
// CommandError when a name cannot be looked at.
std::optional<std::string> existingFile(const LedgerFileNames& names, FileSeam& seam);

// Mends the ledger `names` where a run of a command writing it was stopped,
// as mendStoppedRun (unfinished_ledger.h) does: kFinished or kRemoved; none
// when there is nothing to mend. Throws CommandError when another program
// holds one of the files (a run still at work), or a file cannot be looked
// at, renamed or removed.
std::optional<MendedLedger> mendUnfinishedLedger(const LedgerFileNames& names, FileSeam& seam);

// Writes the books as the ledger of the files `names` through the record file
// service on `seam`: the chart and the journal from record 1, each field stored
// left-justified and the rest of the record zero bytes; and the company record
// with the company name as it stands and the number of the last transaction as
// journal entry stores it. Every record goes through the new ledger's history
// (writeLedgerRecord), which is written, named and locked with the three files
// and begins with their digests as empty files. The three files are first
// written under temporary names in the same folder (the journal's name, cut
// short where the folder would not take the names, a "~" and five letters, as
// the base name of a ledger's three files), each file synced once, whole; then
// `prove`, when given, is called with that temporary base name and may throw to
// reject them; then each file is given its name without replacing anything
// there, the journal last, and the folder is synced, the three held under the
// program's ledger lock from before the first is named until the end. SIGINT,
// SIGTERM, SIGHUP and SIGQUIT are held off meanwhile; one that came is acted on
// once nothing of the new ledger is left, or once it is whole.
// Every file made here is made new (none is opened that existed before).
// On any failure every file made here is removed again and CommandError
// is thrown naming what failed; what `prove` throws is thrown on as it is.
void writeNewLedger(const Books& books, const LedgerFileNames& names, FileSeam& seam,
                    const WrittenBy& by,
                    const std::function<void(const std::string& writtenBase)>& prove = {});

// As above, with the records' bytes as given, every byte kept: the chart,
// the journal, then the company file, as many records as given of each.
void writeNewLedger(const LedgerRecords& records, const LedgerFileNames& names, FileSeam& seam,
                    const WrittenBy& by);

}  // namespace brambledge
