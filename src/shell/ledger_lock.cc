#include "shell/ledger_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brambledge {

namespace {

// Opens a regular file for locking only: without blocking on a FIFO, and
// refusing anything that is not a regular file.
int openForLock(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

LedgerLock::~LedgerLock() {
  if (fd_ >= 0) ::close(fd_);
}

LedgerLock::Result LedgerLock::acquire(const std::string& journalPath) {
  if (fd_ >= 0) return Result::kHeld;
  int fd = openForLock(journalPath, O_RDONLY);
  if (fd < 0) return Result::kUnavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return Result::kInUse;
  }
  fd_ = fd;
  return Result::kHeld;
}

bool ledgerInUse(const std::string& journalPath) {
  int fd = openForLock(journalPath, O_RDONLY);
  if (fd < 0) return false;
  bool inUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return inUse;
}

}  // namespace brambledge
