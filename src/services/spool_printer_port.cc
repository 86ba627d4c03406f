#include "services/spool_printer_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "services/fatal.h"
#include "services/keys.h"
#include "services/os_errors.h"

namespace brambledge {

SpoolPrinterPort::SpoolPrinterPort(std::string path, FileSeam& seam, SpoolRefusal refuses)
    : path_(std::move(path)),
      seam_(seam),
      refuses_(std::move(refuses)),
      kept_(std::make_unique_for_overwrite<char[]>(kKeptCapacity)) {}

SpoolPrinterPort::~SpoolPrinterPort() {
  if (fd_ < 0) return;
  if (failure_ == 0) writeKept();
  // Every byte was written before: a failing close loses none.
  seam_.close(fd_);
}

int SpoolPrinterPort::open() {
  // Without O_NONBLOCK, opening a named pipe would wait for a reader. A
  // missing spool is made new, never through a link that leads nowhere.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
  int fd = seam_.open(path_.c_str(), kFlags, 0);
  if (fd < 0 && errno == ENOENT) fd = seam_.open(path_.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return openFailure(errno, osErrorCause(path_, errno));
  struct stat status;
  std::optional<StopCause> refused;
  int osError = 0;
  if (seam_.fstat(fd, &status) != 0) {
    osError = errno;
    refused = osErrorCause(path_, osError);
  } else if (!S_ISREG(status.st_mode)) {
    refused = StopCause{path_, "not a regular file"};
  } else if (refuses_ && refuses_(diskIdentity(status))) {
    refused = StopCause{path_, "a file of the books"};
  } else if (seam_.fcntl(fd, F_SETFL, O_APPEND) != 0) {
    osError = errno;
    refused = osErrorCause(path_, osError);
  }
  if (refused) {
    seam_.close(fd);
    return openFailure(osError, std::move(*refused));
  }
  fd_ = fd;
  return 0;
}

int SpoolPrinterPort::openFailure(int osError, StopCause cause) {
  failureCause_ = std::move(cause);
  return errorNumberForOsError(osError, FileOperation::kSpoolOpen);
}

int SpoolPrinterPort::sendOpeningOrWriting(std::string_view bytes) {
  if (failure_ != 0) return failure_;
  if (fd_ < 0) {
    if (int error = open(); error != 0) return error;
  }
  if (!printing_) {
    // A reader of the spool (brambledge-pdf) holds it briefly; a file
    // system without locks is printed to unlocked. A holder that never lets
    // go must not keep a break from ending the run: the signal that asks
    // for it interrupts the wait.
    while (seam_.flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      if (breakRequested()) throw ProgramStop::breakRequest();
    }
    printing_ = true;
  }
  // The kept bytes go to the file first when the bytes do not fit beside
  // them, and again each time the longest of lines fills them up.
  std::size_t keptNow = 0;
  while (!bytes.empty()) {
    if (bytes.size() > kKeptCapacity - keptLength_ && keptLength_ > 0) {
      if (int error = writeKept(); error != 0) {
        failedSendKept_ = keptNow;
        return error;
      }
    }
    const std::size_t taken = std::min(bytes.size(), kKeptCapacity - keptLength_);
    std::memcpy(kept_.get() + keptLength_, bytes.data(), taken);
    keptLength_ += taken;
    keptNow += taken;
    bytes.remove_prefix(taken);
  }
  return 0;
}

int SpoolPrinterPort::writeKept() {
  std::size_t done = 0;
  while (done < keptLength_) {
    const ssize_t written = seam_.write(fd_, kept_.get() + done, keptLength_ - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int osError = written == 0 ? ENOSPC : errno;
      keptWritten_ = done;
      failure_ = errorNumberForOsError(osError, FileOperation::kSpoolWrite);
      failureCause_ = osErrorCause(path_, osError);
      return failure_;
    }
    done += static_cast<std::size_t>(written);
  }
  keptLength_ = 0;
  return 0;
}

int SpoolPrinterPort::lineEnded() {
  if (failure_ != 0) return failure_;
  if (fd_ < 0 || keptLength_ < kPiece) return 0;
  return writeKept();
}

int SpoolPrinterPort::flush() {
  if (failure_ != 0) return failure_;
  if (fd_ >= 0 && keptLength_ > 0) {
    if (int error = writeKept(); error != 0) return error;
  }
  if (printing_) seam_.flock(fd_, LOCK_UN);
  printing_ = false;
  return 0;
}

}  // namespace brambledge
