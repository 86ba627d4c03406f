/*
 * Each call but the clock's goes through failsNow, which counts it by kind, runs an action armed
 * for it and then decides whether it fails; a call that does not fail goes on to systemFileSeam().
 * Faults, actions and counts sit in arrays indexed by the SeamCall value, so arming one kind
 * leaves the others alone. Writes also draw on a byte budget when one is set.
 */
#include "support/faulty_file_seam.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace brambledge {

// Takes over the kind's only fault slot, so it also replaces a kill armed for that kind.
void FaultyFileSeam::failNthCall(SeamCall kind, int nth, int osError) {
  faults_[static_cast<std::size_t>(kind)] = Fault{nth, osError, false};
}

void FaultyFileSeam::killAtNthCall(SeamCall kind, int nth) {
  faults_[static_cast<std::size_t>(kind)] = Fault{nth, 0, true};
}

void FaultyFileSeam::limitWrittenBytes(std::size_t bytes, int osError) {
  writableBytes_ = bytes;
  writeLimitError_ = osError;
}

void FaultyFileSeam::beforeNthCall(SeamCall kind, int nth, std::function<void()> action) {
  actions_[static_cast<std::size_t>(kind)] = Action{nth, std::move(action)};
}

int FaultyFileSeam::callCount(SeamCall kind) const {
  return calls_[static_cast<std::size_t>(kind)];
}

bool FaultyFileSeam::failsNow(SeamCall kind) {
  const auto index = static_cast<std::size_t>(kind);
  ++calls_[index];
  Action& armed = actions_[index];
  // The count reaches 0 before the action runs, so a call of the same kind made by the action does
  // not start it again.
  if (armed.callsLeft > 0 && --armed.callsLeft == 0) {
    // Taken out first: the action may itself make calls through this seam.
    const std::function<void()> action = std::move(armed.action);
    action();
  }
  // Looked at only after the action, so calls of this kind made inside the action count towards
  // the fault and can use it up.
  Fault& fault = faults_[index];
  // With nth 2, the first call takes callsLeft from 2 to 1 and passes, the second takes it to 0
  // and fails, and later ones find 0 and pass.
  if (fault.callsLeft <= 0 || --fault.callsLeft > 0) return false;
  if (fault.kills) ::raise(SIGKILL);
  errno = fault.osError;
  return true;
}

int FaultyFileSeam::open(const char* path, int flags, mode_t mode) {
  return failsNow(SeamCall::kOpen) ? -1 : systemFileSeam().open(path, flags, mode);
}

ssize_t FaultyFileSeam::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  return failsNow(SeamCall::kPread) ? -1 : systemFileSeam().pread(fd, buffer, count, offset);
}

ssize_t FaultyFileSeam::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  return failsNow(SeamCall::kPwrite) ? -1 : systemFileSeam().pwrite(fd, buffer, count, offset);
}

ssize_t FaultyFileSeam::write(int fd, const void* buffer, std::size_t count) {
  if (failsNow(SeamCall::kWrite)) return -1;
  if (!writableBytes_) return systemFileSeam().write(fd, buffer, count);
  // With 10 bytes left, a write of 8 leaves 2, a write of 5 then puts in 2 and returns 2, and the
  // next one fails here. An empty write still goes through.
  if (*writableBytes_ == 0 && count > 0) {
    errno = writeLimitError_;
    return -1;
  }
  const ssize_t written = systemFileSeam().write(fd, buffer, std::min(count, *writableBytes_));
  // Takes off what the system reports as written, not what was asked for; a failed write costs
  // nothing.
  if (written > 0) *writableBytes_ -= static_cast<std::size_t>(written);
  return written;
}

int FaultyFileSeam::fdatasync(int fd) {
  return failsNow(SeamCall::kFdatasync) ? -1 : systemFileSeam().fdatasync(fd);
}

int FaultyFileSeam::fstat(int fd, struct stat* status) {
  return failsNow(SeamCall::kFstat) ? -1 : systemFileSeam().fstat(fd, status);
}

int FaultyFileSeam::fcntl(int fd, int command, int argument) {
  return failsNow(SeamCall::kFcntl) ? -1 : systemFileSeam().fcntl(fd, command, argument);
}

int FaultyFileSeam::close(int fd) {
  if (!failsNow(SeamCall::kClose)) return systemFileSeam().close(fd);
  // The real close may change errno, so the injected error is kept aside and put back after it.
  const int osError = errno;
  systemFileSeam().close(fd);
  errno = osError;
  return -1;
}

int FaultyFileSeam::renameNoReplace(const char* from, const char* to) {
  return failsNow(SeamCall::kRenameNoReplace) ? -1 : systemFileSeam().renameNoReplace(from, to);
}

int FaultyFileSeam::renameReplacing(const char* from, const char* to) {
  return failsNow(SeamCall::kRenameReplacing) ? -1 : systemFileSeam().renameReplacing(from, to);
}

int FaultyFileSeam::unlink(const char* path) {
  return failsNow(SeamCall::kUnlink) ? -1 : systemFileSeam().unlink(path);
}

int FaultyFileSeam::flock(int fd, int operation) {
  return failsNow(SeamCall::kFlock) ? -1 : systemFileSeam().flock(fd, operation);
}

int FaultyFileSeam::stat(const char* path, struct stat* status) {
  return failsNow(SeamCall::kStat) ? -1 : systemFileSeam().stat(path, status);
}

int FaultyFileSeam::lstat(const char* path, struct stat* status) {
  return failsNow(SeamCall::kLstat) ? -1 : systemFileSeam().lstat(path, status);
}

int FaultyFileSeam::realPath(const char* path, std::string& resolved) {
  return failsNow(SeamCall::kRealPath) ? -1 : systemFileSeam().realPath(path, resolved);
}

int FaultyFileSeam::listFolder(const char* path, std::vector<std::string>& names) {
  return failsNow(SeamCall::kListFolder) ? -1 : systemFileSeam().listFolder(path, names);
}

int FaultyFileSeam::fsync(int fd) {
  return failsNow(SeamCall::kFsync) ? -1 : systemFileSeam().fsync(fd);
}

int FaultyFileSeam::ftruncate(int fd, off_t length) {
  return failsNow(SeamCall::kFtruncate) ? -1 : systemFileSeam().ftruncate(fd, length);
}

int FaultyFileSeam::fchmod(int fd, mode_t mode) {
  return failsNow(SeamCall::kFchmod) ? -1 : systemFileSeam().fchmod(fd, mode);
}

int FaultyFileSeam::fchown(int fd, uid_t owner, gid_t group) {
  return failsNow(SeamCall::kFchown) ? -1 : systemFileSeam().fchown(fd, owner, group);
}

int FaultyFileSeam::makeTemporary(std::string& pattern) {
  return failsNow(SeamCall::kMakeTemporary) ? -1 : systemFileSeam().makeTemporary(pattern);
}

// Not counted by failsNow. The system clock is read even when clock_ is set, because value_or
// evaluates its argument first.
std::time_t FaultyFileSeam::now() { return clock_.value_or(systemFileSeam().now()); }

}  // namespace brambledge
