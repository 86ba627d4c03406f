#include "journal_append.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "common/command_error.h"
#include "common/ending_signals.h"
#include "import_history.h"
#include "services/fatal.h"
#include "shell/history_entry.h"
#include "shell/ledger_history.h"
#include "shell/ledger_records.h"
#include "shell/stopped_import.h"

namespace brambledge {

namespace {

constexpr char kUnchanged[] = "the ledger is as it was";

// A write of `file` that the program's services stopped.
CommandError stoppedWriting(const std::string& file, const ProgramStop& stop, std::string detail) {
  return CommandError(Failure{.kind = FailureKind::kCannotWrite,
                              .file = file,
                              .detail = std::move(detail),
                              .programReason = stop.reportLine()});
}

// The journal's whole records as they stand, byte for byte.
std::string journalBytes(RecordFiles& files, int transactions) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(transactions) * kRecordLength);
  for (int r = 1; r <= transactions; ++r) {
    files.readRecord(kJournalFile, r);
    bytes += files.recordBuffer(kJournalFile);
  }
  return bytes;
}

// The records' bytes as the record service stores them into a journal
// record's buffer that held nothing before (no byte outside the fields).
std::vector<std::string> recordBytes(FileSeam& seam, const std::string& path,
                                     const std::vector<AppendedRecord>& records) {
  RecordFiles files(seam);
  files.openRecordFile(kJournalFile, path);
  const JournalRecord journal = bindJournalRecord(files);
  std::vector<std::string> bytes;
  for (const AppendedRecord& appended : records) {
    storeJournalRecord(files, journal, appended.record);
    bytes.emplace_back(files.recordBuffer(kJournalFile));
  }
  files.closeAll();
  return bytes;
}

class NewJournal {
 public:
  NewJournal(const LedgerFileNames& names, FileSeam& seam)
      : seam_(seam), path_(newJournalPattern(names)) {}
  ~NewJournal() {
    if (!made_) return;
    seam_.unlink(path_.c_str());
    forgetTemporaryFile(path_);
  }
  NewJournal(const NewJournal&) = delete;
  NewJournal& operator=(const NewJournal&) = delete;

  // The file made with the journal's owner and mode, the old records and
  // the new ones after them in one write, synced once: the journal keeps
  // its owner and mode when it is replaced. The new records' bytes.
  std::vector<std::string> write(std::string bytes, const std::vector<AppendedRecord>& records,
                                 const struct stat& journal) {
    // Made so that an ending signal removes it (ending_signals.h).
    const int fd = makeTemporaryFile(seam_, path_);
    if (fd < 0) fail(FailureKind::kCannotOpen, errno);
    made_ = true;
    const auto failClosing = [&](FailureKind kind) {
      const int error = errno;
      seam_.close(fd);
      fail(kind, error);
    };
    struct stat made {};
    if (seam_.fstat(fd, &made) != 0) failClosing(FailureKind::kCannotExamine);
    // The journal's owner and mode are written into the new journal.
    if ((made.st_uid != journal.st_uid || made.st_gid != journal.st_gid) &&
        seam_.fchown(fd, journal.st_uid, journal.st_gid) != 0) {
      failClosing(FailureKind::kCannotWrite);
    }
    if (seam_.fchmod(fd, journal.st_mode & 07777) != 0) failClosing(FailureKind::kCannotWrite);
    std::vector<std::string> added;
    try {
      added = recordBytes(seam_, path_, records);
    } catch (const ProgramStop& stop) {
      seam_.close(fd);
      throw stoppedWriting(path_, stop, kUnchanged);
    }
    for (const std::string& record : added) bytes += record;
    if (const int error = writeWholeAt(seam_, fd, bytes.data(), bytes.size(), 0)) {
      errno = error;
      failClosing(FailureKind::kCannotWrite);
    }
    if (retryInterrupted([&] { return seam_.fsync(fd); }) != 0) {
      failClosing(FailureKind::kCannotWrite);
    }
    if (seam_.close(fd) != 0) fail(FailureKind::kCannotWrite, errno);
    return added;
  }

  // The new journal under the journal's name, in one step: the import.
  void replace(const std::string& journal) {
    if (seam_.renameReplacing(path_.c_str(), journal.c_str()) != 0) {
      fail(FailureKind::kCannotName, errno);
    }
    made_ = false;
    forgetTemporaryFile(path_);
  }

 private:
  [[noreturn]] void fail(FailureKind kind, int error) {
    throw systemFailure(kind, path_, error, kUnchanged);
  }

  FileSeam& seam_;
  std::string path_;  // the pattern until the file is made
  bool made_ = false;
};

// The entries of the records appended after the journal's `transactions`,
// each as the file grows by one record, appended to the history before the
// new journal takes its name.
void recordInHistory(LedgerHistory& history, const LedgerFileNames& names, int transactions,
                     const std::vector<AppendedRecord>& records,
                     const std::vector<std::string>& bytes) {
  std::vector<std::string> operations;
  std::vector<RecordChange> changes;
  operations.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    operations.push_back(importOperation(records[i].source));
    const int number = transactions + static_cast<int>(i) + 1;
    changes.push_back({operations.back(), kJournalFile, number,
                       static_cast<std::uint64_t>(number - 1) * kRecordLength, std::nullopt,
                       bytes[i]});
  }
  try {
    history.append(changes);
  } catch (const ProgramStop& stop) {
    throw stoppedWriting(names.history, stop, kUnchanged);
  }
}

}  // namespace

void appendToJournal(RecordFiles& files, const LedgerFileNames& names, LedgerHistory& history,
                     int transactions, const std::vector<AppendedRecord>& records,
                     const struct stat& journal, FileSeam& seam) {
  {
    NewJournal newJournal(names, seam);
    std::string old;
    try {
      old = journalBytes(files, transactions);
    } catch (const ProgramStop& stop) {
      throw CommandError(Failure{.kind = FailureKind::kCannotRead,
                                 .file = names.journal,
                                 .detail = kUnchanged,
                                 .programReason = stop.reportLine()});
    }
    const std::vector<std::string> added = newJournal.write(std::move(old), records, journal);
    recordInHistory(history, names, transactions, records, added);
    newJournal.replace(names.journal);
  }
  const int total = transactions + static_cast<int>(records.size());
  const std::string done = "the import is in the journal, which now holds " +
                           std::to_string(total) +
                           " transactions (the program counts the journal's records, not the "
                           "company record's count)";
  try {
    syncFolderOf(seam, names.journal);
  } catch (const ProgramStop& stop) {
    throw CommandError(Failure{.kind = FailureKind::kCannotSyncFolder,
                               .file = names.journal,
                               .detail = done,
                               .programReason = stop.reportLine()});
  }
  try {
    const CompanyRecord company = bindCompanyRecord(files);
    files.readRecord(kCompanyFile, 1);
    storeLastTransaction(files, company, static_cast<float>(total));
    writeLedgerRecord(files, history, kCompanyFile, 1, kImportOperation);
    files.syncWrites();
  } catch (const ProgramStop& stop) {
    throw stoppedWriting(names.company, stop, done);
  }
}

}  // namespace brambledge
