// Every system call made on a file of the books, the printer's spool, a
// ledger's history, a lock or a command's output, and the clock that dates
// a history's entries, behind one seam: nothing reaches those files past
// it. The program and the commands use the real calls, the seam passed in
// from their entry points; tests put in a seam that fails the Nth call with
// a chosen errno to prove that nothing written before a fault is lost.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace brambledge {

class FileSeam {
 public:
  virtual ~FileSeam() = default;
  // Each behaves as its POSIX namesake: -1 and errno on failure.
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
  // At the file's end for a file opened with O_APPEND (the spool).
  virtual ssize_t write(int fd, const void* buffer, std::size_t count) = 0;
  virtual int fdatasync(int fd) = 0;
  // Data and every attribute (mode, owner, size), for a file whose mode or
  // owner were set before it is given its name.
  virtual int fsync(int fd) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int fstat(int fd, struct stat* status) = 0;
  // The integer-argument form of fcntl (F_GETFL, F_SETFL, F_DUPFD_CLOEXEC).
  virtual int fcntl(int fd, int command, int argument) = 0;
  virtual int close(int fd) = 0;
  virtual int flock(int fd, int operation) = 0;
  virtual int stat(const char* path, struct stat* status) = 0;
  virtual int lstat(const char* path, struct stat* status) = 0;
  // The path with every symbolic link and "." or ".." resolved, as realpath
  // gives it: 0 and the path in `resolved`, or -1 and errno.
  virtual int realPath(const char* path, std::string& resolved) = 0;
  // The names in the folder `path`, "." and ".." left out, in no order: 0
  // and the names in `names`, or -1 and errno.
  virtual int listFolder(const char* path, std::vector<std::string>& names) = 0;
  // Gives the file `from` the name `to`, in one step, only when nothing has
  // that name yet: otherwise -1 with EEXIST, and nothing changes.
  virtual int renameNoReplace(const char* from, const char* to) = 0;
  // Gives the file `from` the name `to` in one step, replacing whatever had
  // that name: as rename(2).
  virtual int renameReplacing(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  // Makes a new file from `pattern`, whose last six characters are
  // "XXXXXX", as mkostemp with O_CLOEXEC: the descriptor, opened for
  // reading and writing with mode 0600, and the name made in `pattern`; or
  // -1 and errno.
  virtual int makeTemporary(std::string& pattern) = 0;
  // The time now, in seconds since the epoch: what a history entry is
  // dated with.
  virtual std::time_t now() = 0;
};

// The operating system's own calls.
FileSeam& systemFileSeam();

// A call made again for as long as a signal interrupts it (EINTR).
template <typename Call>
auto retryInterrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Writes `count` bytes at `offset`, carrying a short write on from where it
// stopped. 0, or the errno of the failure: on a full disk the next attempt
// reports why, and a write that makes no progress at all is taken as one.
int writeWholeAt(FileSeam& seam, int descriptor, const char* bytes, std::size_t count,
                 off_t offset);

// Which file a file is, whatever names it has: its device and its number on
// that device.
struct DiskIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const DiskIdentity&, const DiskIdentity&) = default;
};

inline DiskIdentity diskIdentity(const struct stat& status) {
  return {status.st_dev, status.st_ino};
}

// The identity of the file the name `path` leads to, through any link: 0,
// or the errno of stat (ENOENT where it leads to no file).
int identityAt(FileSeam& seam, const std::string& path, DiskIdentity& identity);

// True when the names `a` and `b` both lead to one disk file. A check by
// name, for a name that must be refused before anything is opened; a file
// once open is judged on its descriptor (shell/ledger_identity.h).
bool sameDiskFile(FileSeam& seam, const std::string& a, const std::string& b);

// Syncs the folder that holds `path`, so that a name given or taken away in
// it lasts: 0, or the errno of the step that failed; `opening` tells
// whether the folder could not be opened.
int syncFolderOf(FileSeam& seam, const std::string& path, bool& opening);

}  // namespace brambledge
