#include "ledger_reader.h"

#include <sys/stat.h>

#include <cstdint>

#include "export_error.h"
#include "read_only_seam.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_lock.h"

namespace brambledge {

namespace {

// The size of an existing regular file; throws ExportError naming the
// ledger and the file otherwise.
off_t requireLedgerFile(const std::string& baseName, const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    throw ExportError("no ledger \"" + baseName + "\": the file \"" + path + "\" is missing");
  }
  if (!S_ISREG(status.st_mode)) {
    throw ExportError("no ledger \"" + baseName + "\": \"" + path + "\" is not a regular file");
  }
  return status.st_size;
}

int recordsBeyond(std::uint64_t records, int limit) {
  return records > static_cast<std::uint64_t>(limit) ? static_cast<int>(records - limit) : 0;
}

// The journal's transactions are its whole records: a last record cut short
// is no transaction, as the program counts them (transactionCount).
int journalRecordsLeftOut(off_t fileSize) {
  return recordsBeyond(wholeRecordsIn(static_cast<std::uint64_t>(fileSize), kRecordLength),
                       kMaxJournalRecords);
}

// The program reads the chart record by record until one finds no byte, so
// a chart record cut short is an account (its missing bytes zero).
int chartRecordsLeftOut(off_t fileSize) {
  const auto size = static_cast<std::uint64_t>(fileSize);
  return recordsBeyond((size + kRecordLength - 1) / kRecordLength, kMaxAccounts);
}

}  // namespace

StoredLedger readStoredLedger(const std::string& baseName) {
  const std::string journalPath = journalFileName(baseName);
  const off_t journalSize = requireLedgerFile(baseName, journalPath);
  const off_t chartSize = requireLedgerFile(baseName, chartFileName(baseName));
  requireLedgerFile(baseName, companyFileName(baseName));
  if (ledgerInUse(journalPath)) {
    throw ExportError("the ledger \"" + baseName +
                      "\" is open in Brambledge: export it once the program has ended");
  }

  RecordFiles files(readOnlyFileSeam());
  openLedgerFiles(files, fileNamesOf(baseName));  // read-only through the seam
  const JournalRecord journal = bindJournalRecord(files);
  const AccountRecord account = bindAccountRecord(files);
  const CompanyRecord company = bindCompanyRecord(files);

  StoredLedger ledger;
  readBooks(files, journal, account, company, ledger);
  ledger.chartRecordsLeftOut = chartRecordsLeftOut(chartSize);
  ledger.journalRecordsLeftOut = journalRecordsLeftOut(journalSize);
  files.closeAll();
  return ledger;
}

}  // namespace brambledge
