// Storing a ledger record's fields: one function per record kind, beside
// the layouts. Each stores left-justified into the file's record buffer,
// every field cut to its width; the bytes outside the fields stay as they
// are. None writes to the file: writeLedgerRecord (ledger_history.h) does.
#pragma once

#include <string_view>

#include "services/record_file.h"
#include "shell/books.h"
#include "shell/ledger_layout.h"

namespace brambledge {

// The journal record: date, description, amount and the two account numbers.
void storeJournalRecord(RecordFiles& files, const JournalRecord& record,
                        const JournalTransaction& transaction);

// The chart record: account number, name and type.
void storeAccountRecord(RecordFiles& files, const AccountRecord& record,
                        const ChartAccount& account);

// The company record's two fields, one at a time: establishing changes the
// name alone, journal entry the last transaction's number alone, which is
// stored as plain single-precision number text (" 12 ").
void storeCompanyName(RecordFiles& files, const CompanyRecord& record, std::string_view name);
void storeLastTransaction(RecordFiles& files, const CompanyRecord& record, float lastNumber);

}  // namespace brambledge
