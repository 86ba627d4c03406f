#include "read_only_seam.h"

#include <fcntl.h>

#include <cerrno>

namespace brambledge {

namespace {

int refuseWriting() {
  errno = EROFS;
  return -1;
}

}  // namespace

int ReadOnlyFileSeam::open(const char* path, int flags, mode_t mode) {
  if (flags & O_CREAT) return refuseWriting();
  return seam_.open(path, (flags & ~O_ACCMODE) | O_RDONLY, mode);
}

ssize_t ReadOnlyFileSeam::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  return seam_.pread(fd, buffer, count, offset);
}

ssize_t ReadOnlyFileSeam::pwrite(int, const void*, std::size_t, off_t) { return refuseWriting(); }

ssize_t ReadOnlyFileSeam::write(int, const void*, std::size_t) { return refuseWriting(); }

int ReadOnlyFileSeam::fdatasync(int) { return refuseWriting(); }

int ReadOnlyFileSeam::fstat(int fd, struct stat* status) { return seam_.fstat(fd, status); }

int ReadOnlyFileSeam::fcntl(int fd, int command, int argument) {
  return seam_.fcntl(fd, command, argument);
}

int ReadOnlyFileSeam::close(int fd) { return seam_.close(fd); }

int ReadOnlyFileSeam::renameNoReplace(const char*, const char*) { return refuseWriting(); }

int ReadOnlyFileSeam::renameReplacing(const char*, const char*) { return refuseWriting(); }

int ReadOnlyFileSeam::unlink(const char*) { return refuseWriting(); }

int ReadOnlyFileSeam::flock(int fd, int operation) { return seam_.flock(fd, operation); }

int ReadOnlyFileSeam::stat(const char* path, struct stat* status) {
  return seam_.stat(path, status);
}

int ReadOnlyFileSeam::lstat(const char* path, struct stat* status) {
  return seam_.lstat(path, status);
}

int ReadOnlyFileSeam::realPath(const char* path, std::string& resolved) {
  return seam_.realPath(path, resolved);
}

int ReadOnlyFileSeam::listFolder(const char* path, std::vector<std::string>& names) {
  return seam_.listFolder(path, names);
}

}  // namespace brambledge
