#include "new_ledger.h"

#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

#include "services/fatal.h"
#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_lock.h"

namespace brambledge {

namespace {

// Holds off the signals that end a run, from construction to destruction.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&held_);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &before_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  bool anyCame() const {
    sigset_t pending;
    sigpending(&pending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      if (sigismember(&held_, signal) && sigismember(&pending, signal)) return true;
    }
    return false;
  }

 private:
  sigset_t held_{};
  sigset_t before_{};
};

// Passes every call on, but opens a file only by making it: where a file of
// that name exists the opening fails with EEXIST. Keeps the names it made.
class MakingNewFilesSeam final : public FileSeam {
 public:
  explicit MakingNewFilesSeam(FileSeam& seam) : seam_(seam) {}

  int open(const char* path, int flags, mode_t mode) override {
    if (flags & O_DIRECTORY) return seam_.open(path, flags, mode);
    const int descriptor = seam_.open(path, flags | O_CREAT | O_EXCL, mode);
    if (descriptor >= 0) made_.emplace_back(path);
    return descriptor;
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return seam_.pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return seam_.pwrite(fd, buffer, count, offset);
  }
  int fdatasync(int fd) override { return seam_.fdatasync(fd); }
  int fstat(int fd, struct stat* status) override { return seam_.fstat(fd, status); }
  int fcntl(int fd, int command, int argument) override {
    return seam_.fcntl(fd, command, argument);
  }
  int close(int fd) override { return seam_.close(fd); }
  int renameNoReplace(const char* from, const char* to) override {
    return seam_.renameNoReplace(from, to);
  }
  int renameReplacing(const char* from, const char* to) override {
    return seam_.renameReplacing(from, to);
  }
  int unlink(const char* path) override { return seam_.unlink(path); }

  const std::vector<std::string>& made() const { return made_; }

 private:
  FileSeam& seam_;
  std::vector<std::string> made_;
};

void writeRecords(RecordFiles& files, const Books& books, const std::string& writtenBase) {
  openLedgerFiles(files, fileNamesOf(writtenBase));

  const AccountRecord account = bindAccountRecord(files);
  int sequence = 0;
  for (const ChartAccount& entry : books.chart) {
    files.storeLeft(account.accountNumber, entry.accountNumber);
    files.storeLeft(account.accountName, entry.accountName);
    files.storeLeft(account.accountType, entry.accountType);
    files.writeRecord(kChartFile, ++sequence);
  }

  const JournalRecord journal = bindJournalRecord(files);
  int transaction = 0;
  for (const JournalTransaction& entry : books.journal) {
    files.storeLeft(journal.date, entry.date);
    files.storeLeft(journal.description, entry.description);
    files.storeLeft(journal.amount, entry.amount);
    files.storeLeft(journal.debitAccount, entry.debitAccount);
    files.storeLeft(journal.creditAccount, entry.creditAccount);
    files.writeRecord(kJournalFile, ++transaction);
  }

  const CompanyRecord company = bindCompanyRecord(files);
  files.storeLeft(company.companyName, books.companyName);
  files.storeLeft(company.lastTransaction, numberText(transaction, Precision::kSingle));
  files.writeRecord(kCompanyFile, 1);
  files.closeAll();
}

// The three files of a ledger, in the order they are given their names: the
// journal, which the program opens first, comes last.
std::array<std::string, 3> filesInPlacingOrder(const LedgerFileNames& names) {
  return {names.chart, names.company, names.journal};
}

class NewLedgerWriter {
 public:
  NewLedgerWriter(const LedgerFileNames& names, FileSeam& seam)
      : names_(names), seam_(seam), making_(seam), writtenBase_(temporaryBase(names)) {}

  void write(const Books& books, const std::function<void(const std::string&)>& prove) {
    try {
      RecordFiles files(making_);
      writeRecords(files, books, writtenBase_);
    } catch (const ProgramStop& stop) {
      throw NewLedgerError("cannot write the new ledger \"" + names_.journal +
                           "\": " + std::string(errorMessage(stop.errorNumber())));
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
      syncFolderOf(seam_, names_.journal);
    } catch (const ProgramStop& stop) {
      throw NewLedgerError("cannot sync the folder of \"" + names_.journal +
                           "\": " + std::string(errorMessage(stop.errorNumber())));
    }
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

}  // namespace

std::string temporaryBase(const LedgerFileNames& names) {
  constexpr std::size_t kAdded = std::string_view("~XXXXXA").size();
  const std::size_t fileName = names.journal.size() - (names.journal.find_last_of('/') + 1);
  const std::size_t excess = fileName + kAdded > NAME_MAX ? fileName + kAdded - NAME_MAX : 0;
  std::random_device entropy;
  std::uniform_int_distribution<int> letter(0, 25);
  std::string base = names.journal.substr(0, names.journal.size() - excess) + "~";
  for (int i = 0; i < 5; ++i) base += static_cast<char>('A' + letter(entropy));
  return base;
}

std::optional<std::string> existingFile(const LedgerFileNames& names) {
  for (const std::string& file : {names.journal, names.chart, names.company}) {
    if (std::filesystem::exists(std::filesystem::symlink_status(file))) return file;
  }
  return std::nullopt;
}

void writeNewLedger(const Books& books, const LedgerFileNames& names, FileSeam& seam,
                    const std::function<void(const std::string& writtenBase)>& prove) {
  NewLedgerWriter writer(names, seam);
  try {
    writer.write(books, prove);
  } catch (...) {
    writer.removeAll();
    throw;
  }
}

}  // namespace brambledge
