#include "common/ledger_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

#include "common/command_error.h"
#include "common/output_text.h"
#include "common/read_only_seam.h"
#include "services/record_file.h"
#include "services/spool_printer_port.h"
#include "shell/ledger_identity.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_lock.h"

namespace brambledge {

namespace {

// Throws CommandError naming the ledger and the file when `path` is not an
// existing regular file.
void requireLedgerFile(FileSeam& seam, const std::string& baseName, const std::string& path) {
  struct stat status {};
  if (seam.stat(path.c_str(), &status) != 0) {
    throw CommandError(Failure{.kind = FailureKind::kNoLedger, .ledger = baseName, .file = path});
  }
  if (!S_ISREG(status.st_mode)) {
    throw CommandError(
        Failure{.kind = FailureKind::kNotRegularFile, .ledger = baseName, .file = path});
  }
}

// The files held shared, from before the first read to after the last: the
// program, which holds them exclusive while it has the ledger, can neither
// have them now nor take them until the books are read.
void lockForReading(LedgerLock& lock, const std::string& baseName, const LedgerFileNames& names) {
  const LedgerLock::Result result = lock.acquire(names);
  if (result != LedgerLock::Result::kHeld) throw lockFailure(lock, result, baseName);
}

// The program's rule on what the held files are: none of them the spool or
// a file of another ledger.
void refuseSharedFiles(const LedgerLock& lock, const std::string& baseName,
                       const LedgerFileNames& names, FileSeam& seam) {
  int lookError = 0;
  const BaseNameRefusal refusal = identityRefusal(names, lock, kDefaultSpoolPath, seam, lookError);
  if (lookError != 0) {
    throw CommandError(Failure{
        .kind = FailureKind::kLedgerFilesUnknown, .ledger = baseName, .osError = lookError});
  }
  // The history is never read here: a second name for it (a backup's hard
  // link) keeps the books from no reader.
  if (refusal != BaseNameRefusal::kNone && refusal != BaseNameRefusal::kHistoryLinked) {
    throw brambledge::refusal("the ledger " + quotedName(baseName) +
                              " is refused: " + std::string(refusalMessage(refusal)));
  }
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

// The size of a held file, from its descriptor: the size of what was read.
off_t heldFileSize(FileSeam& seam, const LedgerLock& lock, const std::string& path) {
  const int descriptor = lock.descriptorOf(path);
  struct stat status {};
  if (seam.fstat(descriptor, &status) != 0) {
    throw systemFailure(FailureKind::kCannotExamine, path, errno);
  }
  return status.st_size;
}

}  // namespace

StoredLedger readStoredLedger(const std::string& baseName, FileSeam& seam) {
  return readStoredLedger(baseName, seam, {});
}

StoredLedger readStoredLedger(const std::string& baseName, FileSeam& seam,
                              const WhileLedgerHeld& whileHeld) {
  const LedgerFileNames names = fileNamesOf(baseName);
  for (const std::string& path : ledgerFiles(names)) requireLedgerFile(seam, baseName, path);
  LedgerLock lock(LockMode::kShared, seam);
  lockForReading(lock, baseName, names);
  refuseSharedFiles(lock, baseName, names, seam);

  ReadOnlyFileSeam readOnly(seam);
  RecordFiles files(readOnly);
  openLockedLedgerFiles(files, lock, names);
  const JournalRecord journal = bindJournalRecord(files);
  const AccountRecord account = bindAccountRecord(files);
  const CompanyRecord company = bindCompanyRecord(files);

  StoredLedger ledger;
  readBooks(files, journal, account, company, ledger);
  // readBooks leaves the company record in its buffer.
  ledger.lastTransaction = files.fieldValue(company.lastTransaction);
  const off_t chartSize = heldFileSize(seam, lock, names.chart);
  const off_t journalSize = heldFileSize(seam, lock, names.journal);
  ledger.chartRecordsLeftOut = chartRecordsLeftOut(chartSize);
  ledger.journalRecordsLeftOut = journalRecordsLeftOut(journalSize);
  ledger.chartBytes = static_cast<std::uint64_t>(chartSize);
  ledger.journalBytes = static_cast<std::uint64_t>(journalSize);
  ledger.companyBytes = static_cast<std::uint64_t>(heldFileSize(seam, lock, names.company));
  files.closeAll();
  if (whileHeld) whileHeld(ledger, names);
  return ledger;
}

}  // namespace brambledge
