#include "read_only_seam.h"

#include <fcntl.h>

#include <cerrno>

namespace brambledge {

namespace {

class ReadOnlyFileSeam final : public FileSeam {
 public:
  int open(const char* path, int flags, mode_t mode) override {
    if (flags & O_CREAT) {
      errno = EROFS;
      return -1;
    }
    return system_.open(path, (flags & ~O_ACCMODE) | O_RDONLY, mode);
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return system_.pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int, const void*, std::size_t, off_t) override {
    errno = EROFS;
    return -1;
  }
  int fdatasync(int) override {
    errno = EROFS;
    return -1;
  }
  int fstat(int fd, struct stat* status) override { return system_.fstat(fd, status); }
  int fcntl(int fd, int command, int argument) override {
    return system_.fcntl(fd, command, argument);
  }
  int close(int fd) override { return system_.close(fd); }
  int renameNoReplace(const char*, const char*) override {
    errno = EROFS;
    return -1;
  }
  int renameReplacing(const char*, const char*) override {
    errno = EROFS;
    return -1;
  }
  int unlink(const char*) override {
    errno = EROFS;
    return -1;
  }

 private:
  FileSeam& system_ = systemFileSeam();
};

}  // namespace

FileSeam& readOnlyFileSeam() {
  static ReadOnlyFileSeam seam;
  return seam;
}

}  // namespace brambledge
