#include "shell/ledger_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brambledge {

namespace {

// Opens a regular file for locking only: without blocking on a FIFO, and
// refusing anything that is not a regular file.
int openForLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int lockWithoutWaiting(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

LedgerLock::~LedgerLock() {
  for (const int fd : descriptors_) {
    if (fd >= 0) ::close(fd);
  }
}

bool LedgerLock::held() const {
  return std::none_of(descriptors_.begin(), descriptors_.begin() + 3,
                      [](int fd) { return fd < 0; });
}

LedgerLock::Result LedgerLock::acquire(const LedgerFileNames& names) {
  // Always in the same order, and no file before the one ahead of it is
  // held: whoever holds the journal gets the rest, so two programs opening
  // one ledger at once never each hold a part of it.
  const std::array<const std::string*, 4> paths = {&names.journal, &names.chart, &names.company,
                                                   &names.history};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (descriptors_[i] >= 0) continue;
    const int fd = openForLock(*paths[i]);
    // The history is the one file a ledger may be without.
    if (fd < 0) return i == 3 && errno == ENOENT ? Result::kHeld : Result::kUnavailable;
    if (lockWithoutWaiting(fd, LOCK_EX) != 0) {
      const bool inUse = errno == EWOULDBLOCK;
      ::close(fd);
      return inUse ? Result::kInUse : Result::kUnavailable;
    }
    descriptors_[i] = fd;
  }
  return Result::kHeld;
}

bool ledgerInUse(const std::string& journalPath) {
  int fd = openForLock(journalPath);
  if (fd < 0) return false;
  bool inUse = lockWithoutWaiting(fd, LOCK_SH) != 0;
  ::close(fd);
  return inUse;
}

}  // namespace brambledge
