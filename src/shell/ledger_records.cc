/*
 * Moves values from the books into record buffers through the field layouts that openBooks binds
 * anew at each opening, so a layout must belong to the files passed with it.
 */
#include "shell/ledger_records.h"

#include "services/numbers.h"

namespace brambledge {

void storeJournalRecord(RecordFiles& files, const JournalRecord& record,
                        const JournalTransaction& transaction) {
  files.storeLeft(record.date, transaction.date);
  files.storeLeft(record.description, transaction.description);
  files.storeLeft(record.amount, transaction.amount);
  files.storeLeft(record.debitAccount, transaction.debitAccount);
  files.storeLeft(record.creditAccount, transaction.creditAccount);
}

void storeAccountRecord(RecordFiles& files, const AccountRecord& record,
                        const ChartAccount& account) {
  files.storeLeft(record.accountNumber, account.accountNumber);
  files.storeLeft(record.accountName, account.accountName);
  files.storeLeft(record.accountType, account.accountType);
}

// The buffer must already hold the company's current record, or writing it would put stale bytes
// in the last transaction's field.
void storeCompanyName(RecordFiles& files, const CompanyRecord& record, std::string_view name) {
  files.storeLeft(record.companyName, name);
}

void storeLastTransaction(RecordFiles& files, const CompanyRecord& record, float lastNumber) {
  // The spaces count toward the field's width: 12 becomes " 12 ", four characters.
  files.storeLeft(record.lastTransaction, numberText(lastNumber, Precision::kSingle));
}

}  // namespace brambledge
