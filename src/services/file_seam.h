// The system calls of the record file service, and the two that put a
// written file under its name or take it away, behind one seam. The program
// uses the real calls; tests put in a seam that fails the Nth call with a
// chosen errno to prove that nothing written before a fault is lost.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace brambledge {

class FileSeam {
 public:
  virtual ~FileSeam() = default;
  // Each behaves as its POSIX namesake: -1 and errno on failure.
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
  virtual int fdatasync(int fd) = 0;
  virtual int fstat(int fd, struct stat* status) = 0;
  // The integer-argument form of fcntl (F_GETFL, F_SETFL).
  virtual int fcntl(int fd, int command, int argument) = 0;
  virtual int close(int fd) = 0;
  // Gives the file `from` the name `to`, in one step, only when nothing has
  // that name yet: otherwise -1 with EEXIST, and nothing changes.
  virtual int renameNoReplace(const char* from, const char* to) = 0;
  // Gives the file `from` the name `to` in one step, replacing whatever had
  // that name: as rename(2).
  virtual int renameReplacing(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
};

// The operating system's own calls.
FileSeam& systemFileSeam();

}  // namespace brambledge
