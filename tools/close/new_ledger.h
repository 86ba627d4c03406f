// Writing the new ledger so that it is either whole or not there at all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exported_books.h"
#include "services/file_seam.h"

namespace brambledge {

struct NewLedgerRecords {
  std::vector<std::string> chartRecords;   // whole records, copied as they are
  std::string companyName;                 // the field as stored
  std::vector<StoredTransaction> journal;  // field texts, stored left-justified
};

// Writes the ledger newBase through the record file service on `seam`: the
// chart records from 1, the journal from 1, and the company record with the
// company name and the number of the last transaction as journal entry
// stores it. The three files are first written under temporary names in
// newBase's folder (newBase's name and a "~" with five letters, as a
// ledger's three files), each record synced; then `prove` is called with
// that temporary base name and may throw to reject them; then each file is
// given its name without replacing anything there, the journal last, and
// the folder is synced. SIGINT, SIGTERM, SIGHUP and SIGQUIT are held off
// meanwhile; one that came is acted on once nothing of the new ledger is
// left, or once it is whole.
// Every file made here is made new (none is opened that existed before).
// On any failure every file made here is removed again and CloseError is
// thrown naming what failed; what `prove` throws is thrown on as it is.
void writeNewLedger(const NewLedgerRecords& records, const std::string& newBase, FileSeam& seam,
                    const std::function<void(const std::string& writtenBase)>& prove);

}  // namespace brambledge
