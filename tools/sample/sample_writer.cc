#include "sample_writer.h"

#include <array>
#include <filesystem>

#include "services/fatal.h"
#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"

namespace brambledge::sample {

namespace {

std::array<std::string, 3> ledgerFileNames(std::string_view baseName) {
  return {journalFileName(baseName), chartFileName(baseName), companyFileName(baseName)};
}

void writeRecords(RecordFiles& files, const SampleLedger& ledger, std::string_view baseName) {
  openLedgerFiles(files, fileNamesOf(baseName));
  const AccountRecord account = bindAccountRecord(files);
  const JournalRecord journal = bindJournalRecord(files);
  const CompanyRecord company = bindCompanyRecord(files);

  int sequence = 0;
  for (const SampleAccount& entry : ledger.accounts) {
    files.storeLeft(account.accountNumber, entry.number);
    files.storeLeft(account.accountName, entry.name);
    files.storeLeft(account.accountType, entry.type);
    files.writeRecord(kChartFile, ++sequence);
  }

  int transactionNumber = 0;
  for (const SampleTransaction& entry : ledger.transactions) {
    files.storeLeft(journal.date, entry.date);
    files.storeLeft(journal.description, entry.description);
    files.storeLeft(journal.amount, entry.amount);
    files.storeLeft(journal.debitAccount, entry.debitAccount);
    files.storeLeft(journal.creditAccount, entry.creditAccount);
    files.writeRecord(kJournalFile, ++transactionNumber);
  }

  // The last transaction number as journal entry keeps it: its plain number text.
  files.storeLeft(company.companyName, ledger.companyName);
  files.storeLeft(company.lastTransaction, numberText(transactionNumber, Precision::kSingle));
  files.writeRecord(kCompanyFile, 1);
  files.closeAll();
}

}  // namespace

std::optional<std::string> writeSampleLedger(const SampleLedger& ledger,
                                             std::string_view baseName) {
  for (const std::string& name : ledgerFileNames(baseName)) {
    std::error_code error;
    const bool exists = std::filesystem::exists(name, error);
    if (error) return "cannot look for " + name + ": " + error.message();
    if (exists) return name + " exists already: a ledger is never written over";
  }

  RecordFiles files;
  try {
    writeRecords(files, ledger, baseName);
  } catch (const ProgramStop&) {
    // The files were made here: a half-written ledger is not left behind.
    files.closeAll();
    for (const std::string& name : ledgerFileNames(baseName)) {
      std::error_code ignored;
      std::filesystem::remove(name, ignored);
    }
    throw;
  }
  return std::nullopt;
}

}  // namespace brambledge::sample
