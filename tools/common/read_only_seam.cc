/*
 * Wraps another seam so that reading passes through while each changing call overridden here fails
 * at once with -1 and EROFS, without reaching the wrapped seam. Callers see an ordinary system
 * call failure.
 */
#include "common/read_only_seam.h"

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
  // Refused even when the file exists already, since O_CREAT could make one.
  if (flags & O_CREAT) return refuseWriting();
  // A request for O_RDWR is narrowed, not refused, so a caller that asks for both can still read.
  return seam_.open(path, (flags & ~O_ACCMODE) | O_RDONLY, mode);
}

ssize_t ReadOnlyFileSeam::pwrite(int, const void*, std::size_t, off_t) { return refuseWriting(); }

ssize_t ReadOnlyFileSeam::write(int, const void*, std::size_t) { return refuseWriting(); }

int ReadOnlyFileSeam::fdatasync(int) { return refuseWriting(); }

int ReadOnlyFileSeam::fsync(int) { return refuseWriting(); }

int ReadOnlyFileSeam::ftruncate(int, off_t) { return refuseWriting(); }

int ReadOnlyFileSeam::fchmod(int, mode_t) { return refuseWriting(); }

int ReadOnlyFileSeam::fchown(int, uid_t, gid_t) { return refuseWriting(); }

int ReadOnlyFileSeam::makeTemporary(std::string&) { return refuseWriting(); }

int ReadOnlyFileSeam::renameNoReplace(const char*, const char*) { return refuseWriting(); }

int ReadOnlyFileSeam::renameReplacing(const char*, const char*) { return refuseWriting(); }

int ReadOnlyFileSeam::unlink(const char*) { return refuseWriting(); }

}  // namespace brambledge
