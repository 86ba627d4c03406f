// A file seam for tests that passes every call to the operating system but
// makes chosen calls fail, to prove that a fault at any system call stops the
// program with the right message and loses nothing written before it.
//
//   FaultyFileSeam seam;
//   RecordFiles files(seam);
//   ...
//   seam.failNthCall(SeamCall::kPwrite, 2, ENOSPC);  // the second pwrite from now
#pragma once

#include <array>
#include <cstddef>

#include "services/file_seam.h"

namespace brambledge {

enum class SeamCall {
  kOpen,
  kPread,
  kPwrite,
  kFdatasync,
  kFstat,
  kFcntl,
  kClose,
  kRenameNoReplace,
  kUnlink,
  kRenameReplacing
};

class FaultyFileSeam : public FileSeam {
 public:
  // Makes the nth call of `kind` counted from now (1 is the next one) fail
  // with errno osError, once; the calls before and after it go through. A
  // later failNthCall of the same kind replaces this one. The failed call does
  // not reach the operating system, but for close, which releases the
  // descriptor and then reports the error, as Linux does.
  void failNthCall(SeamCall kind, int nth, int osError);

  // Makes the nth call of `kind` counted from now end the process at once
  // with SIGKILL, as a kill -9 between two system calls does; for a child.
  void killAtNthCall(SeamCall kind, int nth);

  // How many calls of `kind` were made since the seam was made, failed ones
  // included.
  int callCount(SeamCall kind) const;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  int fdatasync(int fd) override;
  int fstat(int fd, struct stat* status) override;
  int fcntl(int fd, int command, int argument) override;
  int close(int fd) override;
  int renameNoReplace(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int renameReplacing(const char* from, const char* to) override;

 private:
  struct Fault {
    int callsLeft = 0;  // 0: none armed; 1: the next call fails
    int osError = 0;
    bool kills = false;
  };
  static constexpr std::size_t kKinds = 10;

  // Counts the call; true (errno set) when it is the one to fail.
  bool failsNow(SeamCall kind);

  std::array<Fault, kKinds> faults_{};
  std::array<int, kKinds> calls_{};
};

}  // namespace brambledge
