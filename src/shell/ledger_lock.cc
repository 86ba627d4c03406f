#include "shell/ledger_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace brambledge {

namespace {

// Without blocking on a FIFO or a device before it is found not to be a
// regular file.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int accessOf(LockMode mode) { return mode == LockMode::kExclusive ? O_RDWR : O_RDONLY; }

int lockOperationOf(LockMode mode) {
  return (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
}

}  // namespace

LedgerLock::LedgerLock(LockMode mode, FileSeam& seam) : mode_(mode), seam_(seam) {}

LedgerLock::~LedgerLock() {
  letGo(history_, false);
  letGo(files_, false);
}

LedgerLock::Result LedgerLock::acquire(const LedgerFileNames& names, Missing missing) {
  if (held()) return Result::kHeld;
  // Always in the same order, and nothing made before every existing file
  // is held: of two programs opening one ledger at once, the second meets
  // the first's lock on a file that exists, or the file the first made,
  // and never holds a part of the ledger while the first holds the rest.
  const std::vector<std::string> paths = ledgerFiles(names);
  std::vector<HeldFile> taken;
  std::vector<std::string> toMake;
  for (const std::string& path : paths) {
    const Result result = take(path, false, taken);
    if (result == Result::kMissing && missing == Missing::kMake) {
      toMake.push_back(path);
    } else if (result != Result::kHeld) {
      return fail(result, path, errno, taken);
    }
  }
  for (const std::string& path : toMake) {
    const Result result = take(path, true, taken);
    if (result != Result::kHeld) return fail(result, path, errno, taken);
  }
  std::sort(taken.begin(), taken.end(), [&](const HeldFile& a, const HeldFile& b) {
    return std::find(paths.begin(), paths.end(), a.path) <
           std::find(paths.begin(), paths.end(), b.path);
  });
  files_ = std::move(taken);
  failedFile_.clear();
  osError_ = 0;
  if (const Result history = holdHistory(names.history); history != Result::kHeld) {
    const int osError = errno;
    return fail(history, names.history, osError, files_);
  }
  return Result::kHeld;
}

LedgerLock::Result LedgerLock::holdHistory(const std::string& path) {
  if (!history_.empty() || !held()) return Result::kHeld;
  const auto refuse = [&](Result result, int osError) {
    failedFile_ = path;
    osError_ = osError;
    return result;
  };
  // Taken beside the files, so that a history that is one of them is found.
  const Result result = take(path, false, files_);
  if (result == Result::kMissing) return Result::kHeld;
  if (result != Result::kHeld) return refuse(result, errno);
  history_.push_back(std::move(files_.back()));
  files_.pop_back();
  return Result::kHeld;
}

LedgerLock::Result LedgerLock::take(const std::string& path, bool make,
                                    std::vector<HeldFile>& held) {
  const int flags = accessOf(mode_) | kOpenFlags;
  const auto openWith = [&](int extra) {
    return retryInterrupted([&] { return seam_.open(path.c_str(), flags | extra, 0666); });
  };
  int descriptor = openWith(make ? O_CREAT | O_EXCL : 0);
  bool made = make && descriptor >= 0;
  if (make && descriptor < 0 && errno == EEXIST) {
    // Made meanwhile by another program, or a link that leads nowhere: the
    // name is taken as it now stands, and nothing is made through a link.
    descriptor = openWith(0);
    if (descriptor < 0 && errno == ENOENT) return Result::kNotRegular;
  }
  if (descriptor < 0) return errno == ENOENT ? Result::kMissing : Result::kCannotOpen;

  HeldFile file{path, descriptor, {}, made};
  const auto giveUp = [&](Result result, int osError, bool removeMade) {
    if (removeMade && file.made) seam_.unlink(path.c_str());
    seam_.close(descriptor);
    errno = osError;
    return result;
  };
  struct stat status {};
  if (seam_.fstat(descriptor, &status) != 0) return giveUp(Result::kCannotOpen, errno, true);
  if (!S_ISREG(status.st_mode)) return giveUp(Result::kNotRegular, 0, true);
  file.identity = diskIdentity(status);
  if (std::any_of(held.begin(), held.end(),
                  [&](const HeldFile& other) { return other.identity == file.identity; })) {
    return giveUp(Result::kOneFileTwice, 0, true);
  }
  if (retryInterrupted([&] { return seam_.flock(descriptor, lockOperationOf(mode_)); }) != 0) {
    // A file made here that another program locked first is that
    // program's now: it is left where it is.
    const int osError = errno;
    return osError == EWOULDBLOCK ? giveUp(Result::kInUse, osError, false)
                                  : giveUp(Result::kCannotLock, osError, true);
  }
  held.push_back(std::move(file));
  return Result::kHeld;
}

LedgerLock::Result LedgerLock::fail(Result result, const std::string& path, int osError,
                                    std::vector<HeldFile>& taken) {
  letGo(taken, true);
  failedFile_ = path;
  osError_ = osError;
  return result;
}

void LedgerLock::letGo(std::vector<HeldFile>& taken, bool removeMade) {
  for (const HeldFile& file : taken) {
    // Removed while still locked, and only while its name still leads to
    // the file made here.
    struct stat status {};
    if (removeMade && file.made && seam_.lstat(file.path.c_str(), &status) == 0 &&
        diskIdentity(status) == file.identity) {
      seam_.unlink(file.path.c_str());
    }
    seam_.close(file.descriptor);
  }
  taken.clear();
}

int LedgerLock::descriptorOf(const std::string& path) const {
  for (const std::vector<HeldFile>* held : {&files_, &history_}) {
    const auto file = std::find_if(held->begin(), held->end(),
                                   [&](const HeldFile& one) { return one.path == path; });
    if (file != held->end()) return file->descriptor;
  }
  return -1;
}

bool LedgerLock::madeAny() const {
  return std::any_of(files_.begin(), files_.end(), [](const HeldFile& file) { return file.made; });
}

void LedgerLock::abandon() {
  letGo(history_, false);
  letGo(files_, true);
}

void openLockedLedgerFiles(RecordFiles& files, const LedgerLock& lock,
                           const LedgerFileNames& names) {
  files.openRecordFileOn(kJournalFile, lock.descriptorOf(names.journal), names.journal,
                         kRecordLength);
  files.openRecordFileOn(kChartFile, lock.descriptorOf(names.chart), names.chart, kRecordLength);
  files.openRecordFileOn(kCompanyFile, lock.descriptorOf(names.company), names.company,
                         kRecordLength);
}

bool ledgerInUse(const std::string& journalPath, FileSeam& seam) {
  const int descriptor =
      retryInterrupted([&] { return seam.open(journalPath.c_str(), O_RDONLY | kOpenFlags, 0); });
  if (descriptor < 0) return false;
  struct stat status {};
  bool inUse = false;
  if (seam.fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    inUse = retryInterrupted([&] { return seam.flock(descriptor, LOCK_SH | LOCK_NB); }) != 0;
  }
  seam.close(descriptor);
  return inUse;
}

}  // namespace brambledge
