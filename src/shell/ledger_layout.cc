/*
 * Derives a ledger's file names from its base name, opens the three record files and hands out
 * their fields, tied together by the file numbers.
 */
#include "shell/ledger_layout.h"

namespace brambledge {

std::string journalFileName(std::string_view baseName) { return std::string(baseName); }
// The letter goes after any extension: "BOOKS.DAT" gives "BOOKS.DATA", which is also the journal
// name of a ledger based on "BOOKS.DATA".
std::string chartFileName(std::string_view baseName) { return std::string(baseName) + "A"; }
std::string companyFileName(std::string_view baseName) { return std::string(baseName) + "N"; }

std::string historyFileName(std::string_view baseName) {
  return std::string(baseName) + std::string(kHistorySuffix);
}

LedgerFileNames fileNamesOf(std::string_view baseName) {
  return {journalFileName(baseName), chartFileName(baseName), companyFileName(baseName),
          historyFileName(baseName)};
}

// The history is left out because it may be missing; LedgerLock takes it separately, and identity
// checks append it as the fourth role.
std::vector<std::string> ledgerFiles(const LedgerFileNames& names) {
  return {names.journal, names.chart, names.company};
}

void openLedgerFiles(RecordFiles& files, const LedgerFileNames& names) {
  files.openRecordFile(kJournalFile, names.journal, kRecordLength);
  files.openRecordFile(kChartFile, names.chart, kRecordLength);
  files.openRecordFile(kCompanyFile, names.company, kRecordLength);
}

JournalRecord bindJournalRecord(RecordFiles& files) {
  // Only widths are passed, so their order sets the offsets: amount starts at 8 + 20 = 28.
  auto fields =
      files.bindLayout(kJournalFile, {kDateField.width, kDescriptionField.width, kAmountField.width,
                                      kDebitAccountField.width, kCreditAccountField.width});
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

AccountRecord bindAccountRecord(RecordFiles& files) {
  auto fields = files.bindLayout(
      kChartFile, {kAccountNumberField.width, kAccountNameField.width, kAccountTypeField.width});
  return {fields[0], fields[1], fields[2]};
}

CompanyRecord bindCompanyRecord(RecordFiles& files) {
  auto fields =
      files.bindLayout(kCompanyFile, {kCompanyNameField.width, kLastTransactionField.width});
  // Matched by position; both are Field, so a swap would still compile.
  return {fields[0], fields[1]};
}

}  // namespace brambledge
