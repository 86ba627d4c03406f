#include "ledger_reader.h"

#include <sys/stat.h>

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

int recordsBeyond(off_t fileSize, int limit) {
  const off_t records = (fileSize + kRecordLength - 1) / kRecordLength;
  return records > limit ? static_cast<int>(records - limit) : 0;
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
  ledger.chartRecordsLeftOut = recordsBeyond(chartSize, kMaxAccounts);
  ledger.journalRecordsLeftOut = recordsBeyond(journalSize, kMaxJournalRecords);
  files.closeAll();
  return ledger;
}

}  // namespace brambledge
