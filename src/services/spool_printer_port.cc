#include "services/spool_printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  if (fd_ < 0) {
    if (int error = open(); error != 0) return error;
  }
  kept_.append(bytes);
  return 0;
}

int SpoolPrinterPort::writeKept() {
  std::string_view rest = kept_;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int osError = written == 0 ? ENOSPC : errno;
      // What was not written stays kept, so it is not written twice.
      kept_.erase(0, kept_.size() - rest.size());
      return osError == ENOSPC || osError == EDQUOT || osError == EFBIG ? kOutOfPaper
                                                                        : kDeviceFault;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  kept_.clear();
  return 0;
}

int SpoolPrinterPort::lineEnded() {
  if (fd_ < 0) return 0;
  return writeKept();
}

}  // namespace brambledge
