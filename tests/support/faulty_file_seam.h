// A file seam for tests that passes every call to the operating system but
// makes chosen calls fail, to prove that a fault at any system call stops the
// program with the right message and loses nothing written before it.
//
//   FaultyFileSeam seam;
//   RecordFiles files(seam);
//   ...
//   seam.failNthCall(SeamCall::kPwrite, 2, ENOSPC);  // the second pwrite from now
//   seam.beforeNthCall(SeamCall::kOpen, 1, [&] { /* swap a file for a link */ });
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "services/file_seam.h"

namespace brambledge {

enum class SeamCall {
  kOpen,
  kPread,
  kPwrite,
  kWrite,
  kFdatasync,
  kFstat,
  kFcntl,
  kClose,
  kRenameNoReplace,
  kUnlink,
  kFlock,
  kStat,
  kLstat,
  kRealPath,
  kListFolder,
  kFsync,
  kFtruncate,
  kFchmod,
  kFchown,
  kMakeTemporary,
  kRenameReplacing  // the last: kSeamCallKinds counts from it
};

// How many kinds of call the seam has that can fail (the clock cannot).
inline constexpr std::size_t kSeamCallKinds =
    static_cast<std::size_t>(SeamCall::kRenameReplacing) + 1;

class FaultyFileSeam : public FileSeam {
 public:
  // Makes the nth call of `kind` counted from now (1 is the next one) fail
  // with errno osError, once; the calls before and after it go through. A
  // later failNthCall of the same kind replaces this one. The failed call does
  // not reach the operating system, but for close, which releases the
  // descriptor and then reports the error, as Linux does.
  void failNthCall(SeamCall kind, int nth, int osError);

  // Lets writes (write, not pwrite) put `bytes` bytes in all, from now on:
  // the write that would pass the limit puts in what fits and returns that
  // short count, as a full disk does; every write after it fails with
  // osError. The spool meeting its end after its kth byte.
  void limitWrittenBytes(std::size_t bytes, int osError);

  // Runs `action` once, just before the nth call of `kind` counted from now
  // is made: another program's move in the moment between a check and the
  // call that acts on it. A later beforeNthCall of the same kind replaces
  // this one.
  void beforeNthCall(SeamCall kind, int nth, std::function<void()> action);

  // Makes the nth call of `kind` counted from now end the process at once
  // with SIGKILL, as a kill -9 between two system calls does; for a child.
  void killAtNthCall(SeamCall kind, int nth);

  // Makes the clock stand at `time` from now on (the real clock until then).
  void setClock(std::time_t time) { clock_ = time; }

  // How many calls of `kind` were made since the seam was made, failed ones
  // included.
  int callCount(SeamCall kind) const;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  ssize_t write(int fd, const void* buffer, std::size_t count) override;
  int fdatasync(int fd) override;
  int fstat(int fd, struct stat* status) override;
  int fcntl(int fd, int command, int argument) override;
  int close(int fd) override;
  int renameNoReplace(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int renameReplacing(const char* from, const char* to) override;
  int flock(int fd, int operation) override;
  int stat(const char* path, struct stat* status) override;
  int lstat(const char* path, struct stat* status) override;
  int realPath(const char* path, std::string& resolved) override;
  int listFolder(const char* path, std::vector<std::string>& names) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int makeTemporary(std::string& pattern) override;
  std::time_t now() override;

 private:
  struct Fault {
    int callsLeft = 0;  // 0: none armed; 1: the next call fails
    int osError = 0;
    bool kills = false;
  };
  struct Action {
    int callsLeft = 0;  // 0: none armed; 1: before the next call
    std::function<void()> action;
  };
  static constexpr std::size_t kKinds = kSeamCallKinds;

  // Counts the call, running the action armed for it; true (errno set) when
  // it is the one to fail.
  bool failsNow(SeamCall kind);

  std::array<Fault, kKinds> faults_{};
  std::array<Action, kKinds> actions_{};
  std::array<int, kKinds> calls_{};
  std::optional<std::size_t> writableBytes_;  // what writes may still put
  int writeLimitError_ = 0;
  std::optional<std::time_t> clock_;
};

}  // namespace brambledge
