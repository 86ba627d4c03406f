// A file seam that hands every call on to another seam. A seam that changes
// a few calls (one that only reads, one that only makes new files, one that
// leaves syncs out) derives from it and overrides only those, so that a call
// added to the seam reaches all of them.
#pragma once

#include "services/file_seam.h"

namespace brambledge {

class ForwardingFileSeam : public FileSeam {
 public:
  explicit ForwardingFileSeam(FileSeam& seam) : seam_(seam) {}

  int open(const char* path, int flags, mode_t mode) override {
    return seam_.open(path, flags, mode);
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return seam_.pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return seam_.pwrite(fd, buffer, count, offset);
  }
  ssize_t write(int fd, const void* buffer, std::size_t count) override {
    return seam_.write(fd, buffer, count);
  }
  int fdatasync(int fd) override { return seam_.fdatasync(fd); }
  int fsync(int fd) override { return seam_.fsync(fd); }
  int ftruncate(int fd, off_t length) override { return seam_.ftruncate(fd, length); }
  int fchmod(int fd, mode_t mode) override { return seam_.fchmod(fd, mode); }
  int fchown(int fd, uid_t owner, gid_t group) override { return seam_.fchown(fd, owner, group); }
  int fstat(int fd, struct stat* status) override { return seam_.fstat(fd, status); }
  int fcntl(int fd, int command, int argument) override {
    return seam_.fcntl(fd, command, argument);
  }
  int close(int fd) override { return seam_.close(fd); }
  int flock(int fd, int operation) override { return seam_.flock(fd, operation); }
  int stat(const char* path, struct stat* status) override { return seam_.stat(path, status); }
  int lstat(const char* path, struct stat* status) override { return seam_.lstat(path, status); }
  int realPath(const char* path, std::string& resolved) override {
    return seam_.realPath(path, resolved);
  }
  int listFolder(const char* path, std::vector<std::string>& names) override {
    return seam_.listFolder(path, names);
  }
  int renameNoReplace(const char* from, const char* to) override {
    return seam_.renameNoReplace(from, to);
  }
  int renameReplacing(const char* from, const char* to) override {
    return seam_.renameReplacing(from, to);
  }
  int unlink(const char* path) override { return seam_.unlink(path); }
  int makeTemporary(std::string& pattern) override { return seam_.makeTemporary(pattern); }
  std::time_t now() override { return seam_.now(); }

 protected:
  FileSeam& seam_;  // the seam every call goes on to
};

}  // namespace brambledge
