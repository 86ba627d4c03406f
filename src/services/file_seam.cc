/*
 * Carries file operations to the operating system behind the FileSeam interface, and builds
 * helpers for identity checks, folder syncing and whole writes on top of it. The helpers take the
 * seam as a parameter and reach the disk only through it, so another implementation sees the same
 * calls. Seam methods report failure as -1 with the reason in errno, whereas identityAt,
 * syncFolderOf and writeWholeAt return the error number itself, 0 for success.
 */
#include "services/file_seam.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "services/path_parts.h"

namespace brambledge {
namespace {

class SystemFileSeam final : public FileSeam {
 public:
  // The leading :: selects the system function; without it each of these methods would find its
  // own name first.
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return ::pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return ::pwrite(fd, buffer, count, offset);
  }
  ssize_t write(int fd, const void* buffer, std::size_t count) override {
    return ::write(fd, buffer, count);
  }
  int fdatasync(int fd) override { return ::fdatasync(fd); }
  int fsync(int fd) override { return ::fsync(fd); }
  int ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  int fstat(int fd, struct stat* status) override { return ::fstat(fd, status); }
  int fcntl(int fd, int command, int argument) override { return ::fcntl(fd, command, argument); }
  int close(int fd) override { return ::close(fd); }
  int renameNoReplace(const char* from, const char* to) override {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // Other errors, such as EEXIST for a taken name, are the real answer and go back to the
    // caller.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a second link fails just as well when
    // the name is taken.
    if (::link(from, to) != 0) return -1;
    // Linking before unlinking means the file is never without a name. If the unlink fails, the
    // result is -1 and both names remain.
    return ::unlink(from);
  }
  int renameReplacing(const char* from, const char* to) override { return ::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
  // mkostemp writes the chosen name over the pattern's trailing X's, so on success the caller's
  // string holds the real path.
  int makeTemporary(std::string& pattern) override { return ::mkostemp(pattern.data(), O_CLOEXEC); }
  std::time_t now() override { return std::time(nullptr); }
  int flock(int fd, int operation) override { return ::flock(fd, operation); }
  int stat(const char* path, struct stat* status) override { return ::stat(path, status); }
  int lstat(const char* path, struct stat* status) override { return ::lstat(path, status); }
  int realPath(const char* path, std::string& resolved) override {
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> found(::realpath(path, nullptr), &std::free);
    if (!found) return -1;
    resolved = found.get();
    return 0;
  }
  int listFolder(const char* path, std::vector<std::string>& names) override {
    DIR* folder = ::opendir(path);
    if (folder == nullptr) return -1;
    names.clear();
    int error = 0;
    for (;;) {
      // readdir returns null both at the end and on an error, and only errno tells them apart, so
      // it is cleared before each call.
      errno = 0;
      const dirent* entry = ::readdir(folder);
      if (entry == nullptr) {
        error = errno;
        break;
      }
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    // closedir may change errno, so the error of the reading is put back after it.
    errno = error;
    return error == 0 ? 0 : -1;
  }
};

}  // namespace

FileSeam& systemFileSeam() {
  static SystemFileSeam seam;
  return seam;
}

int identityAt(FileSeam& seam, const std::string& path, DiskIdentity& identity) {
  struct stat status {};
  if (seam.stat(path.c_str(), &status) != 0) return errno;
  identity = diskIdentity(status);
  return 0;
}

bool sameDiskFile(FileSeam& seam, const std::string& a, const std::string& b) {
  DiskIdentity first;
  DiskIdentity second;
  // A path that cannot be examined equals nothing, not even itself.
  return identityAt(seam, a, first) == 0 && identityAt(seam, b, second) == 0 && first == second;
}

int syncFolderOf(FileSeam& seam, const std::string& path, bool& opening) {
  const std::string folder = folderOf(path);
  const int descriptor = retryInterrupted(
      [&] { return seam.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  // Tells the caller which step the returned error belongs to: true for opening the folder, false
  // for syncing it.
  opening = descriptor < 0;
  if (opening) return errno;
  // The error is taken before close, which could overwrite errno.
  const int error = retryInterrupted([&] { return seam.fdatasync(descriptor); }) == 0 ? 0 : errno;
  seam.close(descriptor);
  return error;
}

int writeWholeAt(FileSeam& seam, int descriptor, const char* bytes, std::size_t count,
                 off_t offset) {
  std::size_t written = 0;
  while (written < count) {
    const ssize_t step = retryInterrupted([&] {
      // A short write goes on where it stopped: if 4 of 10 bytes at offset 100 are written, the
      // next call writes 6 at 104.
      return seam.pwrite(descriptor, bytes + written, count - written,
                         offset + static_cast<off_t>(written));
    });
    if (step < 0) return errno;
    // A write that makes no progress would repeat forever, so it is reported as a full disk.
    if (step == 0) return ENOSPC;
    written += static_cast<std::size_t>(step);
  }
  return 0;
}

}  // namespace brambledge
