#include "common/new_ledger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <string_view>

#include "common/command_error.h"
#include "common/held_signals.h"
#include "common/output_text.h"
#include "services/fatal.h"
#include "services/forwarding_file_seam.h"
#include "services/record_file.h"
#include "shell/ledger_history.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_records.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

namespace {

// Passes every call on, but opens a file for writing only by making it:
// where a file of that name exists the opening fails with EEXIST. Keeps the
// names it made. A sync of a file made is put off until syncMadeFiles, so
// that each file is synced once, whole, rather than once per record; a sync
// of their folder is left out until syncFolders, as the folder is synced
// once the files have their names. Keeps the operating system's reason for
// the last call that failed.
class MakingNewFilesSeam final : public ForwardingFileSeam {
 public:
  using ForwardingFileSeam::ForwardingFileSeam;

  int open(const char* path, int flags, mode_t mode) override {
    if (flags & O_DIRECTORY) {
      const int folder = noted(seam_.open(path, flags, mode));
      if (folder >= 0) folders_.insert(folder);
      return folder;
    }
    // A file only read (the files hashed for the history's start): nothing
    // is made.
    if ((flags & O_ACCMODE) == O_RDONLY) return noted(seam_.open(path, flags, mode));
    const int descriptor = noted(seam_.open(path, flags | O_CREAT | O_EXCL, mode));
    if (descriptor >= 0) {
      made_.emplace_back(path);
      unsynced_[descriptor] = false;
    }
    return descriptor;
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return noted(seam_.pread(fd, buffer, count, offset));
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    const ssize_t written = noted(seam_.pwrite(fd, buffer, count, offset));
    if (written > 0 && unsynced_.contains(fd)) unsynced_[fd] = true;
    return written;
  }
  ssize_t write(int fd, const void* buffer, std::size_t count) override {
    return noted(seam_.write(fd, buffer, count));
  }
  int fdatasync(int fd) override {
    if ((folders_.contains(fd) && !syncFolders_) || unsynced_.contains(fd)) return 0;
    return noted(seam_.fdatasync(fd));
  }
  int fstat(int fd, struct stat* status) override { return noted(seam_.fstat(fd, status)); }
  int fcntl(int fd, int command, int argument) override {
    return noted(seam_.fcntl(fd, command, argument));
  }
  int close(int fd) override {
    folders_.erase(fd);
    unsynced_.erase(fd);
    return seam_.close(fd);
  }
  int renameNoReplace(const char* from, const char* to) override {
    return noted(seam_.renameNoReplace(from, to));
  }
  int renameReplacing(const char* from, const char* to) override {
    return noted(seam_.renameReplacing(from, to));
  }

  // Syncs every file made that was written since it was synced. False, with
  // the reason kept, when a sync fails.
  bool syncMadeFiles() {
    for (auto& [file, written] : unsynced_) {
      if (!written) continue;
      const int descriptor = file;
      if (noted(retryInterrupted([&] { return seam_.fdatasync(descriptor); })) != 0) return false;
      written = false;
    }
    return true;
  }

  // From now on a sync of a folder is made.
  void syncFolders() { syncFolders_ = true; }

  const std::vector<std::string>& made() const { return made_; }
  // The errno of the last call that failed.
  int lastError() const { return lastError_; }

 private:
  template <typename Result>
  Result noted(Result result) {
    if (result < 0) lastError_ = errno;
    return result;
  }

  std::vector<std::string> made_;
  std::map<int, bool> unsynced_;  // file made -> written since its last sync
  std::set<int> folders_;
  bool syncFolders_ = false;
  int lastError_ = 0;
};

std::string temporaryBase(const LedgerFileNames& names) {
  std::random_device entropy;
  std::uniform_int_distribution<int> letter(0, 25);
  std::string letters;
  for (std::size_t i = 0; i < kTemporaryLetters; ++i) {
    letters += static_cast<char>('A' + letter(entropy));
  }
  return temporaryBaseName(names, letters);
}

// Writes the records into the open files of a new ledger, each through its
// history.
using RecordsWriting =
    std::function<void(RecordFiles& files, LedgerHistory& history, std::string_view operation)>;

void writeBooks(RecordFiles& files, LedgerHistory& history, std::string_view operation,
                const Books& books) {
  const AccountRecord account = bindAccountRecord(files);
  int sequence = 0;
  for (const ChartAccount& entry : books.chart) {
    storeAccountRecord(files, account, entry);
    writeLedgerRecord(files, history, kChartFile, ++sequence, operation);
  }

  const JournalRecord journal = bindJournalRecord(files);
  int transaction = 0;
  for (const JournalTransaction& entry : books.journal) {
    storeJournalRecord(files, journal, entry);
    writeLedgerRecord(files, history, kJournalFile, ++transaction, operation);
  }

  const CompanyRecord company = bindCompanyRecord(files);
  storeCompanyName(files, company, books.companyName);
  storeLastTransaction(files, company, static_cast<float>(transaction));
  writeLedgerRecord(files, history, kCompanyFile, 1, operation);
}

void writeRecordsAsGiven(RecordFiles& files, LedgerHistory& history, std::string_view operation,
                         const LedgerRecords& records) {
  const std::array<std::pair<int, const std::vector<std::string>*>, 3> kinds = {
      {{kChartFile, &records.chart},
       {kJournalFile, &records.journal},
       {kCompanyFile, &records.company}}};
  for (const auto& [fileNumber, list] : kinds) {
    const Field whole = files.bindLayout(fileNumber, {static_cast<std::size_t>(kRecordLength)})[0];
    int number = 0;
    for (const std::string& record : *list) {
      files.storeLeft(whole, record);
      writeLedgerRecord(files, history, fileNumber, ++number, operation);
    }
  }
}

// The files of a ledger and its history, in the order they are given their
// names: the journal, which the program opens first, comes last.
std::array<std::string, 4> filesInPlacingOrder(const LedgerFileNames& names) {
  return {names.chart, names.company, names.history, names.journal};
}

class NewLedgerWriter {
 public:
  NewLedgerWriter(const LedgerFileNames& names, FileSeam& seam)
      : names_(names),
        seam_(seam),
        making_(seam),
        writtenBase_(temporaryBase(names)),
        lock_(LockMode::kExclusive, seam) {}

  void write(const WrittenBy& by, const RecordsWriting& records,
             const std::function<void(const std::string&)>& prove) {
    try {
      RecordFiles files(making_);
      // Open until the files made are synced, as the files are.
      LedgerHistory history(making_, std::string(by.command));
      const LedgerFileNames written = fileNamesOf(writtenBase_);
      openLedgerFiles(files, written);
      history.setLedger(written);
      history.setFollows(std::string(by.follows));
      records(files, history, by.operation);
      if (!making_.syncMadeFiles()) throw cannotWrite();
    } catch (const ProgramStop&) {
      throw cannotWrite();
    }
    if (prove) prove(writtenBase_);
    if (signals_.anyCame()) throw refusal("interrupted: the new ledger is not written");
    place();
  }

  // Removes every file made, under whichever name it has now.
  void removeAll() {
    for (const std::string& path : making_.made()) {
      if (std::find(renamed_.begin(), renamed_.end(), path) == renamed_.end()) {
        seam_.unlink(path.c_str());
      }
    }
    for (const std::string& path : placed_) seam_.unlink(path.c_str());
  }

 private:
  void place() {
    // The locks go with the files to their names: the program cannot open
    // the new ledger until it is whole, nor keep one that is taken away.
    if (lock_.acquire(fileNamesOf(writtenBase_)) != LedgerLock::Result::kHeld) {
      throw refusal("cannot lock the files of the new ledger " + quotedName(names_.journal));
    }
    const auto written = filesInPlacingOrder(fileNamesOf(writtenBase_));
    const auto final = filesInPlacingOrder(names_);
    for (std::size_t i = 0; i < final.size(); ++i) {
      // A ledger of no records has no history yet.
      const auto& made = making_.made();
      if (std::find(made.begin(), made.end(), written[i]) == made.end()) continue;
      if (seam_.renameNoReplace(written[i].c_str(), final[i].c_str()) != 0) {
        const int error = errno;
        if (error == EEXIST) {
          throw refusal(quotedName(final[i]) +
                        " was made by another program meanwhile: the new ledger is not written");
        }
        throw systemFailure(FailureKind::kCannotName, final[i], error);
      }
      renamed_.push_back(written[i]);
      placed_.push_back(final[i]);
    }
    try {
      making_.syncFolders();
      syncFolderOf(making_, names_.journal);
    } catch (const ProgramStop&) {
      throw systemFailure(FailureKind::kCannotSyncFolder, names_.journal, making_.lastError());
    }
  }

  CommandError cannotWrite() const {
    return CommandError(Failure{.kind = FailureKind::kNewLedgerUnwritten,
                                .ledger = names_.journal,
                                .osError = making_.lastError()});
  }

  HeldSignals signals_;
  const LedgerFileNames names_;
  FileSeam& seam_;
  MakingNewFilesSeam making_;
  const std::string writtenBase_;
  std::vector<std::string> renamed_;
  std::vector<std::string> placed_;
  LedgerLock lock_;
};

void writeNewLedgerThrough(const LedgerFileNames& names, FileSeam& seam, const WrittenBy& by,
                           const RecordsWriting& records,
                           const std::function<void(const std::string&)>& prove) {
  NewLedgerWriter writer(names, seam);
  try {
    writer.write(by, records, prove);
  } catch (...) {
    writer.removeAll();
    throw;
  }
}

}  // namespace

std::optional<std::string> existingFile(const LedgerFileNames& names, FileSeam& seam) {
  for (const std::string& file : {names.journal, names.chart, names.company, names.history}) {
    struct stat status {};
    if (seam.lstat(file.c_str(), &status) == 0) return file;
    if (errno != ENOENT) {
      throw systemFailure(FailureKind::kCannotExamine, file, errno);
    }
  }
  return std::nullopt;
}

void writeNewLedger(const Books& books, const LedgerFileNames& names, FileSeam& seam,
                    const WrittenBy& by,
                    const std::function<void(const std::string& writtenBase)>& prove) {
  writeNewLedgerThrough(
      names, seam, by,
      [&](RecordFiles& files, LedgerHistory& history, std::string_view operation) {
        writeBooks(files, history, operation, books);
      },
      prove);
}

void writeNewLedger(const LedgerRecords& records, const LedgerFileNames& names, FileSeam& seam,
                    const WrittenBy& by) {
  writeNewLedgerThrough(
      names, seam, by,
      [&](RecordFiles& files, LedgerHistory& history, std::string_view operation) {
        writeRecordsAsGiven(files, history, operation, records);
      },
      {});
}

std::optional<MendedLedger> mendUnfinishedLedger(const LedgerFileNames& names, FileSeam& seam) {
  MendedLedger mended = mendStoppedRun(names, seam);
  switch (mended.what) {
    case MendedLedger::kNothing:
      return std::nullopt;
    case MendedLedger::kInUse:
    case MendedLedger::kFailed:
      throw refusal(mended.message);
    case MendedLedger::kFinished:
    case MendedLedger::kRemoved:
      break;
  }
  return mended;
}

}  // namespace brambledge
