// A file seam that opens existing files for reading only: it creates
// nothing and writes nothing, whatever the record file service asks for.
// The ledger's files are read through it so that an export cannot change
// them, and read-only files can be exported.
#pragma once

#include "services/file_seam.h"

namespace brambledge {

// Delegates to another seam, but for the writing calls: open always opens
// for reading only and fails with EROFS when asked to create; pwrite, write,
// fdatasync, both renames and unlink fail with EROFS.
class ReadOnlyFileSeam final : public FileSeam {
 public:
  explicit ReadOnlyFileSeam(FileSeam& seam) : seam_(seam) {}

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  ssize_t write(int fd, const void* buffer, std::size_t count) override;
  int fdatasync(int fd) override;
  int fstat(int fd, struct stat* status) override;
  int fcntl(int fd, int command, int argument) override;
  int close(int fd) override;
  int renameNoReplace(const char* from, const char* to) override;
  int renameReplacing(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int flock(int fd, int operation) override;
  int stat(const char* path, struct stat* status) override;
  int lstat(const char* path, struct stat* status) override;
  int realPath(const char* path, std::string& resolved) override;
  int listFolder(const char* path, std::vector<std::string>& names) override;

 private:
  FileSeam& seam_;
};

}  // namespace brambledge
