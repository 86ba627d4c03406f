#include "common/new_ledger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string_view>

#include "common/held_signals.h"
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
    for (auto& [descriptor, written] : unsynced_) {
      if (!written) continue;
      if (noted(retryInterrupted([&] { return seam_.fdatasync(descriptor); })) != 0) return false;
      written = false;
    }
    return true;
  }

  // From now on a sync of a folder is made.
  void syncFolders() { syncFolders_ = true; }

  const std::vector<std::string>& made() const { return made_; }
  // The operating system's words for the last failure ("Permission denied").
  std::string lastReason() const { return std::strerror(lastError_); }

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
      records(files, history, by.operation);
      if (!making_.syncMadeFiles()) throw cannotWrite();
    } catch (const ProgramStop&) {
      throw cannotWrite();
    }
    if (prove) prove(writtenBase_);
    if (signals_.anyCame()) throw NewLedgerError("interrupted: the new ledger is not written");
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
      throw NewLedgerError("cannot lock the files of the new ledger \"" + names_.journal + "\"");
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
          throw NewLedgerError("\"" + final[i] +
                               "\" was made by another program meanwhile: the new ledger is not "
                               "written");
        }
        throw NewLedgerError("cannot name the file \"" + final[i] + "\": " + std::strerror(error));
      }
      renamed_.push_back(written[i]);
      placed_.push_back(final[i]);
    }
    try {
      making_.syncFolders();
      syncFolderOf(making_, names_.journal);
    } catch (const ProgramStop&) {
      throw NewLedgerError("cannot sync the folder of \"" + names_.journal +
                           "\": " + making_.lastReason());
    }
  }

  NewLedgerError cannotWrite() const {
    return NewLedgerError("cannot write the new ledger \"" + names_.journal +
                          "\": " + making_.lastReason());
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

// Exclusive locks on files that are there, held until destruction; for
// files that the program or another command could be opening meanwhile.
class HeldFiles {
 public:
  explicit HeldFiles(FileSeam& seam) : seam_(seam) {}
  ~HeldFiles() {
    for (const int fd : descriptors_) seam_.close(fd);
  }
  HeldFiles(const HeldFiles&) = delete;
  HeldFiles& operator=(const HeldFiles&) = delete;

  // False when another program holds one of them.
  bool hold(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      const int fd = retryInterrupted([&] {
        return seam_.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
      });
      if (fd < 0) continue;
      descriptors_.push_back(fd);
      if (retryInterrupted([&] { return seam_.flock(fd, LOCK_EX | LOCK_NB); }) != 0 &&
          errno == EWOULDBLOCK) {
        return false;
      }
    }
    return true;
  }

 private:
  FileSeam& seam_;
  std::vector<int> descriptors_;
};

std::string quotedPath(const std::string& path) { return "\"" + path + "\""; }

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

// The run whose files were being given their names when it was stopped:
// its chart has the ledger's name already, and its journal is still there.
// Its files were whole and synced before the first was named.
const TemporaryLedger* begunNaming(const UnfinishedLedger& found, const LedgerFileNames& names,
                                   FileSeam& seam) {
  const bool chartThere = isThere(seam, names.chart);
  const bool companyThere = isThere(seam, names.company);
  for (const TemporaryLedger& temporary : found.temporary) {
    if (temporary.journal && !temporary.chart && chartThere &&
        (temporary.company || companyThere)) {
      return &temporary;
    }
  }
  return nullptr;
}

void renameOrThrow(FileSeam& seam, const std::string& from, const std::string& to) {
  if (seam.renameNoReplace(from.c_str(), to.c_str()) != 0) {
    throw NewLedgerError("cannot name the file " + quotedPath(to) + ": " + std::strerror(errno));
  }
}

void syncFolderOrThrow(FileSeam& seam, const std::string& path) {
  MakingNewFilesSeam noting(seam);
  noting.syncFolders();
  try {
    syncFolderOf(noting, path);
  } catch (const ProgramStop&) {
    throw NewLedgerError("cannot sync the folder of " + quotedPath(path) + ": " +
                         noting.lastReason());
  }
}

}  // namespace

std::optional<std::string> existingFile(const LedgerFileNames& names, FileSeam& seam) {
  for (const std::string& file : {names.journal, names.chart, names.company, names.history}) {
    struct stat status {};
    if (seam.lstat(file.c_str(), &status) == 0) return file;
    if (errno != ENOENT) {
      throw NewLedgerError("cannot look for " + quotedPath(file) + ": " + std::strerror(errno));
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
  const UnfinishedLedger found = findUnfinishedLedger(names, seam);
  if (found.listError != 0) {
    throw NewLedgerError("cannot look in the folder of " + quotedPath(names.journal) + ": " +
                         std::strerror(found.listError));
  }
  if (found.state != UnfinishedLedger::State::kHalfWritten) return std::nullopt;
  HeldFiles held(seam);
  if (!held.hold(filesOf(found, names, seam))) {
    throw NewLedgerError("the ledger " + quotedPath(names.journal) +
                         " is being written by another program: try again later");
  }

  const TemporaryLedger* finishing = begunNaming(found, names, seam);
  std::vector<std::string> removed;
  for (const TemporaryLedger& temporary : found.temporary) {
    if (&temporary == finishing) continue;
    const LedgerFileNames written = fileNamesOf(temporary.base);
    for (const auto& [there, path] : {std::pair{temporary.chart, written.chart},
                                      {temporary.company, written.company},
                                      {temporary.history, written.history},
                                      {temporary.journal, written.journal}}) {
      if (!there) continue;
      if (seam.unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw NewLedgerError("cannot remove " + quotedPath(path) + ": " + std::strerror(errno));
      }
      removed.push_back(quotedPath(path));
    }
  }
  if (finishing) {
    const LedgerFileNames written = fileNamesOf(finishing->base);
    if (finishing->company) renameOrThrow(seam, written.company, names.company);
    if (finishing->history) renameOrThrow(seam, written.history, names.history);
    renameOrThrow(seam, written.journal, names.journal);
  }
  syncFolderOrThrow(seam, names.journal);

  std::string list;
  for (const std::string& path : removed) list += (list.empty() ? "" : ", ") + path;
  if (finishing) {
    return MendedLedger{MendedLedger::kFinished,
                        "finished the ledger " + quotedPath(names.journal) +
                            ", which a run stopped while naming its files had left without its "
                            "journal; they had been written and synced whole before" +
                            (list.empty() ? "" : "; removed " + list)};
  }
  return MendedLedger{MendedLedger::kRemoved,
                      "removed " + list + ", left by a run stopped before it named the ledger " +
                          quotedPath(names.journal)};
}

}  // namespace brambledge
