#include "services/spool_printer_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "services/fatal.h"

namespace brambledge {

SpoolPrinterPort::SpoolPrinterPort(std::string path) : path_(std::move(path)) {}

SpoolPrinterPort::~SpoolPrinterPort() {
  if (fd_ < 0) return;
  writeKept();
  ::close(fd_);
}

int SpoolPrinterPort::open() {
  // Without O_NONBLOCK, opening a named pipe would wait for a reader.
  const int fd =
      ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return kDeviceUnavailable;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    ::close(fd);
    return kDeviceUnavailable;
  }
  fd_ = fd;
  return 0;
}

int SpoolPrinterPort::send(std::string_view bytes) {
  if (!printing_ || bytes.size() > keptCapacity_ - keptLength_) return sendOpeningOrGrowing(bytes);
  std::copy(bytes.begin(), bytes.end(), kept_.get() + keptLength_);
  keptLength_ += bytes.size();
  return 0;
}

int SpoolPrinterPort::sendOpeningOrGrowing(std::string_view bytes) {
  if (fd_ < 0) {
    if (int error = open(); error != 0) return error;
  }
  if (!printing_) {
    // A reader of the spool (brambledge-pdf) holds it briefly; a file
    // system without locks is printed to unlocked.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    printing_ = true;
  }
  // A long report goes to the file in runs of about kLongestRun bytes.
  if (keptLength_ > 0 && keptLength_ + bytes.size() > kLongestRun) {
    if (int error = writeKept(); error != 0) return error;
  }
  const std::size_t needed = keptLength_ + bytes.size();
  if (needed > keptCapacity_) {
    const std::size_t capacity = std::max(needed, kLongestRun);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(kept_.get(), keptLength_, larger.get());
    kept_ = std::move(larger);
    keptCapacity_ = capacity;
  }
  return send(bytes);
}

int SpoolPrinterPort::writeKept() {
  std::string_view rest(kept_.get(), keptLength_);
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int osError = written == 0 ? ENOSPC : errno;
      // What was not written stays kept, so it is not written twice.
      std::memmove(kept_.get(), rest.data(), rest.size());
      keptLength_ = rest.size();
      return osError == ENOSPC || osError == EDQUOT || osError == EFBIG ? kOutOfPaper
                                                                        : kDeviceFault;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  keptLength_ = 0;
  return 0;
}

int SpoolPrinterPort::flush() {
  if (fd_ < 0) return 0;
  if (int error = writeKept(); error != 0) return error;
  if (printing_) ::flock(fd_, LOCK_UN);
  printing_ = false;
  return 0;
}

}  // namespace brambledge
