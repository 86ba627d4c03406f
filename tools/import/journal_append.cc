#include "journal_append.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/ending_signals.h"
#include "import_error.h"
#include "import_history.h"
#include "services/fatal.h"
#include "shell/history_entry.h"
#include "shell/ledger_history.h"
#include "shell/ledger_records.h"

namespace brambledge {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string stopMessage(const ProgramStop& stop) {
  return std::string(errorMessage(stop.errorNumber()));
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

class NewJournal {
 public:
  NewJournal(const LedgerFileNames& names, FileSeam& seam)
      : seam_(seam), path_(names.journal + "~XXXXXX") {}
  ~NewJournal() {
    if (!made_) return;
    seam_.unlink(path_.c_str());
    forgetTemporaryFile(path_);
  }
  NewJournal(const NewJournal&) = delete;
  NewJournal& operator=(const NewJournal&) = delete;

  const std::string& path() const { return path_; }

  // The file made with the old records in it and the journal's owner and
  // mode, synced with them: the journal keeps both when it is replaced.
  void makeWith(const std::string& bytes, const struct stat& journal) {
    // Made so that an ending signal removes it (ending_signals.h).
    const int fd = makeTemporaryFile(seam_, path_);
    if (fd < 0) fail("cannot make", errno);
    made_ = true;
    const auto failClosing = [&](const std::string& what) {
      const int error = errno;
      seam_.close(fd);
      fail(what, error);
    };
    struct stat made {};
    if (seam_.fstat(fd, &made) != 0) failClosing("cannot examine");
    if ((made.st_uid != journal.st_uid || made.st_gid != journal.st_gid) &&
        seam_.fchown(fd, journal.st_uid, journal.st_gid) != 0) {
      failClosing("cannot give the journal's owner to");
    }
    if (seam_.fchmod(fd, journal.st_mode & 07777) != 0) {
      failClosing("cannot give the journal's permissions to");
    }
    if (const int error = writeWholeAt(seam_, fd, bytes.data(), bytes.size(), 0)) {
      errno = error;
      failClosing("cannot write");
    }
    if (retryInterrupted([&] { return seam_.fsync(fd); }) != 0) failClosing("cannot sync");
    if (seam_.close(fd) != 0) fail("cannot write", errno);
  }

  // The new records after the old ones, each synced as the program syncs
  // every record it writes.
  void append(int transactions, const std::vector<AppendedRecord>& records,
              LedgerHistory& history) {
    try {
      RecordFiles files(seam_);
      files.openRecordFile(kJournalFile, path_);
      const JournalRecord journal = bindJournalRecord(files);
      int number = transactions;
      for (const AppendedRecord& appended : records) {
        storeJournalRecord(files, journal, appended.record);
        writeLedgerRecord(files, history, kJournalFile, ++number, importOperation(appended.source));
      }
      files.closeAll();
    } catch (const ProgramStop& stop) {
      throw ImportError("cannot write the new journal " + quoted(path_) + ": " + stopMessage(stop) +
                        "; the ledger is as it was");
    }
  }

  // The new journal under the journal's name, in one step.
  void replace(const std::string& journal) {
    if (seam_.renameReplacing(path_.c_str(), journal.c_str()) != 0) {
      fail("cannot give the journal's name to", errno);
    }
    made_ = false;
    forgetTemporaryFile(path_);
  }

 private:
  [[noreturn]] void fail(const std::string& what, int error) {
    throw ImportError(what + " the new journal " + quoted(path_) + ": " + std::strerror(error) +
                      "; the ledger is as it was");
  }

  FileSeam& seam_;
  std::string path_;  // the pattern until the file is made
  bool made_ = false;
};

}  // namespace

void appendToJournal(RecordFiles& files, const LedgerFileNames& names, int transactions,
                     const std::vector<AppendedRecord>& records, const struct stat& journal,
                     FileSeam& seam) {
  LedgerHistory history(seam, "brambledge-import");
  history.setLedger(names);
  {
    NewJournal newJournal(names, seam);
    newJournal.makeWith(journalBytes(files, transactions), journal);
    newJournal.append(transactions, records, history);
    newJournal.replace(names.journal);
  }
  const int total = transactions + static_cast<int>(records.size());
  try {
    syncFolderOf(seam, names.journal);
    const CompanyRecord company = bindCompanyRecord(files);
    files.readRecord(kCompanyFile, 1);
    storeLastTransaction(files, company, static_cast<float>(total));
    writeLedgerRecord(files, history, kCompanyFile, 1, kImportOperation);
  } catch (const ProgramStop& stop) {
    throw ImportError("the import is in the journal, which now holds " + std::to_string(total) +
                      " transactions, but then: " + stopMessage(stop) +
                      " (the program counts the journal's records, not the company record's "
                      "count)");
  }
}

}  // namespace brambledge
