#include "journal_append.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ending_signals.h"
#include "import_error.h"
#include "services/fatal.h"
#include "services/numbers.h"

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

  // The file made with the old records in it; nothing synced yet.
  void makeWith(const std::string& bytes, mode_t mode) {
    // Made so that an ending signal removes it (ending_signals.h).
    const int fd = makeTemporaryFile(path_);
    if (fd < 0) fail("cannot make", errno);
    made_ = true;
    if (::fchmod(fd, mode) != 0) {
      const int error = errno;
      seam_.close(fd);
      fail("cannot give the journal's permissions to", error);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t step = seam_.pwrite(fd, bytes.data() + written, bytes.size() - written,
                                        static_cast<off_t>(written));
      if (step <= 0) {
        const int error = step < 0 ? errno : ENOSPC;
        seam_.close(fd);
        fail("cannot write", error);
      }
      written += static_cast<std::size_t>(step);
    }
    if (seam_.close(fd) != 0) fail("cannot write", errno);
  }

  // The new records after the old ones, each synced as the program syncs
  // every record it writes.
  void append(int transactions, const std::vector<JournalTransaction>& records) {
    try {
      RecordFiles files(seam_);
      files.openRecordFile(kJournalFile, path_);
      const JournalRecord journal = bindJournalRecord(files);
      int number = transactions;
      for (const JournalTransaction& record : records) {
        files.storeLeft(journal.date, record.date);
        files.storeLeft(journal.description, record.description);
        files.storeLeft(journal.amount, record.amount);
        files.storeLeft(journal.debitAccount, record.debitAccount);
        files.storeLeft(journal.creditAccount, record.creditAccount);
        files.writeRecord(kJournalFile, ++number);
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
                     const std::vector<JournalTransaction>& records, mode_t mode, FileSeam& seam) {
  {
    NewJournal journal(names, seam);
    journal.makeWith(journalBytes(files, transactions), mode);
    journal.append(transactions, records);
    journal.replace(names.journal);
  }
  const int total = transactions + static_cast<int>(records.size());
  try {
    syncFolderOf(seam, names.journal);
    const CompanyRecord company = bindCompanyRecord(files);
    files.readRecord(kCompanyFile, 1);
    files.storeLeft(company.lastTransaction, numberText(total, Precision::kSingle));
    files.writeRecord(kCompanyFile, 1);
  } catch (const ProgramStop& stop) {
    throw ImportError("the import is in the journal, which now holds " + std::to_string(total) +
                      " transactions, but then: " + stopMessage(stop) +
                      " (the program counts the journal's records, not the company record's "
                      "count)");
  }
}

}  // namespace brambledge
