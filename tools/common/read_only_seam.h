// A file seam that opens existing files for reading only: it creates
// nothing and writes nothing, whatever the record file service asks for.
// The ledger's files are read through it so that an export cannot change
// them, and read-only files can be exported.
#pragma once

#include "services/forwarding_file_seam.h"

namespace brambledge {

// Delegates to another seam, but for the writing calls: open always opens
// for reading only and fails with EROFS when asked to create; pwrite, write,
// both syncs, ftruncate, fchmod, fchown, both renames, unlink and
// makeTemporary fail with EROFS.
class ReadOnlyFileSeam final : public ForwardingFileSeam {
 public:
  using ForwardingFileSeam::ForwardingFileSeam;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  ssize_t write(int fd, const void* buffer, std::size_t count) override;
  int fdatasync(int fd) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int makeTemporary(std::string& pattern) override;
  int renameNoReplace(const char* from, const char* to) override;
  int renameReplacing(const char* from, const char* to) override;
  int unlink(const char* path) override;
};

}  // namespace brambledge
